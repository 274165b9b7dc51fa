// The streamer capture's NDI input: a started receiver whose sound lands in the capture's feed.
#include <gtest/gtest.h>

#include "Audio/AudioFeed.h"
#include "Engine/Sources/NDISource.h"
#include "NdiDouble.h"
#include "Output/Capture/Capture.h"
#include "Output/Capture/CaptureInputs.h"
#include "Support/TestSupport.h"

TEST(NDICaptureInput, TheSendersSoundReachesTheCaptureFeed) {
  NdiDouble::fake("Capture Cam=ff0000,audio=2");
  CaptureInputs::install();
  ASSERT_TRUE(Capture::inputs().count("ndi"));
  ASSERT_TRUE(Capture::inputs().count("camera"));
  auto feed = std::make_shared<AudioFeed>("capture-ndi", 1.0);
  json record = {{"id", "capture-ndi"}, {"type", "ndi"}, {"name", "capture cam"}, {"ndiName", "capture cam"}, {"ndiUrl", ""}};
  std::shared_ptr<LiveSource> source = Capture::inputs()["ndi"](record, feed);
  ASSERT_TRUE(source);
  EXPECT_TRUE(TestSupport::waitUntil([&] { return feed->wPub.load() > 0 && source->framesReceived() > 0; }, 10));
  source->stop();
  auto ndi = std::static_pointer_cast<NDISource>(source);
  EXPECT_TRUE(TestSupport::waitUntil([&] { return ndi->running() == 0; }, 2)) << "a stopped input's receiver ends";
}
