#include "Engine/Sources/VideoSources.h"

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Engine/PictureKinds.h"
#include "Engine/Sources/CameraSource.h"
#include "Engine/Sources/ImageSource.h"
#include "Engine/Sources/Latency.h"
#include "Engine/Sources/LiveSource.h"
#include "Engine/Sources/TestSource.h"
#include "Engine/Sources/VideoSource.h"

void VideoSources::install() {
  PictureKinds::add("video", [](const Source& s) -> PicturePtr { return std::make_shared<VideoSource>(s); });
  PictureKinds::add("image", [](const Source& s) -> PicturePtr { return std::make_shared<ImageSource>(s); });
  PictureKinds::add("camera", [](const Source& s) -> PicturePtr { return CameraSource::shared(s); });
  PictureKinds::add("test", [](const Source& s) -> PicturePtr { return std::make_shared<TestSource>(s); });
  LiveSource::frameArrived() = [] { Engine::frameArrived(); };
  Latency::shared().engineFrames = [] { return Engine::shared() ? static_cast<int64_t>(Engine::shared()->frameCount) : 0; };
  MediaGate::install();
}
