#include "Engine/Sources/VideoSources.h"

#include <utility>

#include "Engine/Engine.h"
#include "Engine/EngineScript.h"
#include "Engine/MediaGate.h"
#include "Engine/PictureKinds.h"
#include "Engine/Sources/CameraSource.h"
#include "Engine/Sources/DeckLinkSource.h"
#include "Model/AppSettings.h"
#include "Platform/Log/Log.h"
#include "Engine/Sources/ImageSource.h"
#include "Engine/Sources/Latency.h"
#include "Engine/Sources/LiveSource.h"
#include "Engine/Sources/NDISource.h"
#include "Engine/Sources/ScreenSource.h"
#include "Engine/Sources/SlidesSource.h"
#include "Engine/Sources/TestSource.h"
#include "Engine/Sources/VideoSource.h"
#include "Engine/Sources/WhiteboardSource.h"
#include "Engine/Sources/Whiteboards.h"

void VideoSources::install() {
  PictureKinds::add("video", [](const Source& s) -> PicturePtr { return std::make_shared<VideoSource>(s); });
  PictureKinds::add("image", [](const Source& s) -> PicturePtr { return std::make_shared<ImageSource>(s); });
  PictureKinds::add("camera", [](const Source& s) -> PicturePtr { return CameraSource::shared(s); });
  PictureKinds::add("ndi", [](const Source& s) -> PicturePtr { return std::make_shared<NDISource>(s); });
  PictureKinds::add("bminput", [](const Source& s) -> PicturePtr { return std::make_shared<DeckLinkSource>(s); });
  PictureKinds::add("test", [](const Source& s) -> PicturePtr { return std::make_shared<TestSource>(s); });
  PictureKinds::add("slides", [](const Source& s) -> PicturePtr {
    Engine* e = Engine::shared();
    int W = e && e->comp ? e->comp->W : 1920, H = e && e->comp ? e->comp->H : 1080;
    return SlidesSource::make(s, W, H);
  });
  PictureKinds::add("screen", [](const Source& s) -> PicturePtr { return std::make_shared<ScreenSource>(s); });
  PictureKinds::add("whiteboard", [](const Source& s) -> PicturePtr { return std::make_shared<WhiteboardSource>(s); });
  // Every board change also repaints the ink over slides.
  Whiteboards::listeners()[nullptr] = [] { SlidesSource::inkChanged(); };
  LiveSource::frameArrived() = [] { Engine::frameArrived(); };
  Latency::shared().engineFrames = [] { return Engine::shared() ? static_cast<int64_t>(Engine::shared()->frameCount) : 0; };
  MediaGate::install();
  // "status=<source id>": the live source's status text, as the sources panel shows it.
  EngineScript::add("status", [](Engine& e, const std::string& id, const std::vector<std::string>&) {
    auto it = e.pictures.find(id);
    Log::line("eng: status " + id + " \"" + (it != e.pictures.end() && it->second ? it->second->status() : "(none)") + "\"");
  });
  // The NDI finder queries the extra addresses of the settings; its threads never read them.
  auto extraIps = [] {
    json v = AppSettings::shared()["ndiExtraIps"];
    Ndi::Finder::shared().setExtraIps(v.is_string() ? v.get<std::string>() : std::string());
  };
  static bool following = false;
  if (std::exchange(following, true)) return;
  extraIps();
  AppSettings::shared().onChange.push_back(extraIps);
}
