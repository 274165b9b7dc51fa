// The NDI program output against the double's sender side: when a sender exists, under which
// name, what a frame and a chunk look like to the runtime, and the runtime-missing case.
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include "NdiDouble.h"
#include "Output/Ndi/NDIOutput.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Ndi/NdiFinder.h"
#include "Support/TestSupport.h"

namespace {
std::shared_ptr<AVFrame> uyvy(int w, int h, uint8_t luma) {
  std::shared_ptr<AVFrame> f(av_frame_alloc(), [](AVFrame* p) { av_frame_free(&p); });
  f->format = AV_PIX_FMT_UYVY422;
  f->width = w;
  f->height = h;
  av_frame_get_buffer(f.get(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      f->data[0][y * f->linesize[0] + 2 * x] = 128;
      f->data[0][y * f->linesize[0] + 2 * x + 1] = luma;
    }
  return f;
}

bool listed(const std::string& name) {
  uint32_t n = 0;
  const Ndi::Lib& l = NdiDouble::lib();
  Ndi::Instance f = l.findCreate(nullptr);
  const Ndi::SourceRef* refs = l.findGet(f, &n);
  bool found = false;
  for (uint32_t i = 0; i < n; ++i) found = found || refs[i].name == name;
  l.findDestroy(f);
  return found;
}
}  // namespace

TEST(NDIOutput, TheSendNameFallsBackToTheDefault) {
  struct Case {
    json record;
    const char* name;
  } cases[] = {
      {json::object(), "Varnlight Native Program"},
      {{{"name", "  "}}, "Varnlight Native Program"},
      {{{"name", "Varnlight Program"}}, "Varnlight Native Program"},
      {{{"name", " \tHall "}}, "Hall"},
      {{{"name", 7}}, "Varnlight Native Program"},
  };
  for (const Case& c : cases) EXPECT_EQ(NDIOutput::sendName(c.record), c.name) << c.record.dump();
}

TEST(NDIOutput, TheSenderLivesWhileWantedAndRunning) {
  OutputSettings settings;
  NDIOutput out(settings);
  int changes = 0;
  out.onChange = [&] { ++changes; };
  EXPECT_EQ(settings.ndiOut(), (json{{"enabled", false}, {"name", "Varnlight Native Program"}}));

  out.setEnabled(true, std::nullopt, false);
  EXPECT_FALSE(out.active());
  EXPECT_EQ(out.status(), "");
  out.sync(true);
  ASSERT_TRUE(out.active());
  EXPECT_EQ(out.status(), "Sending \u201cVarnlight Native Program\u201d");
  EXPECT_TRUE(listed("Varnlight Native Program"));
  EXPECT_EQ(changes, 2);

  // A frame reaches a receiver in the same process, announced as the table says.
  Ndi::Instance r = NdiDouble::lib().connect("Varnlight Native Program", "");
  EXPECT_EQ(out.connections(), 1);
  out.sendPicture(uyvy(16, 9, 200));
  Ndi::VideoFrameV2 v;
  ASSERT_EQ(NdiDouble::lib().captureV2(r, &v, nullptr, nullptr, 500), Ndi::kVideo);
  EXPECT_EQ(v.xres, 16);
  EXPECT_EQ(v.data[0], 200) << "the picture as sent";
  NdiDouble::lib().freeVideoV2(r, &v);
  NdiDouble::lib().recvDestroy(r);

  // Sound goes out planar: 1024 frames on 2 channels, 4096 bytes apart.
  auto data = std::make_shared<std::vector<float>>(2048);
  for (size_t i = 0; i < 1024; ++i) (*data)[2 * i + 1] = 0.5f;
  AudioChunk chunk;
  chunk.data = data;
  chunk.frames = 1024;
  out.audio(chunk);
  EXPECT_EQ(NdiDouble::stat("audioSamples"), 1024);
  EXPECT_EQ(NdiDouble::stat("audioChannels"), 2);
  EXPECT_EQ(NdiDouble::stat("audioStride"), 4096);
  EXPECT_EQ(NdiDouble::stat("audioRight0x1000"), 500);

  // The same state keeps the sender; a new name replaces it; switching off flushes the held frame.
  out.sync(true);
  EXPECT_TRUE(listed("Varnlight Native Program"));
  out.setEnabled(true, " Hall ", true);
  EXPECT_EQ(out.status(), "Sending \u201cHall\u201d");
  EXPECT_TRUE(listed("Hall"));
  EXPECT_FALSE(listed("Varnlight Native Program"));
  out.sendPicture(uyvy(16, 9, 90));
  int64_t flushes = NdiDouble::stat("flushes");
  out.sync(false);
  EXPECT_FALSE(out.active());
  EXPECT_EQ(out.status(), "");
  EXPECT_EQ(NdiDouble::stat("flushes"), flushes + 1);
  EXPECT_FALSE(listed("Hall"));
  EXPECT_EQ(out.connections(), 0);
  settings.setNdiOut({{"enabled", false}});
}

TEST(NDIOutput, WithoutTheRuntimeItSaysSoWhenSwitchedOn) {
  OutputSettings settings;
  settings.ndiOutOverride = json{{"enabled", true}};
  NDIOutput out(settings, nullptr);
  out.sync(true);
  EXPECT_FALSE(out.active());
  EXPECT_EQ(out.connections(), 0);
  EXPECT_NE(out.status().find("NDI runtime not found. Install the NDI runtime for Linux"), std::string::npos) << out.status();
  settings.ndiOutOverride = json{{"enabled", false}};
  out.sync(true);
  EXPECT_EQ(out.status(), "");
}
