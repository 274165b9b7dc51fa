#include "Output/Capture/CaptureInputs.h"

#include "Audio/AudioFeedPort.h"
#include "Engine/Sources/CameraSource.h"
#include "Engine/Sources/NDISource.h"
#include "Output/Capture/Capture.h"

void CaptureInputs::install() {
  auto& inputs = Capture::inputs();
  inputs["camera"] = [](const json& record, std::shared_ptr<AudioFeed>) -> std::shared_ptr<LiveSource> {
    std::shared_ptr<CameraSource> camera = CameraSource::shared(Source::fromJSON(record));
    camera->start();
    return camera;
  };
  inputs["ndi"] = [](const json& record, std::shared_ptr<AudioFeed> feed) -> std::shared_ptr<LiveSource> {
    auto ndi = std::make_shared<NDISource>(Source::fromJSON(record));
    // The receiver writes a picture source's sound port; the capture reads the feed behind it.
    if (feed) ndi->audioFeed = std::make_shared<AudioFeedPort>(std::move(feed));
    ndi->start();
    return ndi;
  };
}
