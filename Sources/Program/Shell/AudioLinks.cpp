#include "Program/Shell/AudioLinks.h"

#include "Audio/AudioEngine.h"
#include "Studio/Window/ViewSide.h"
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Output/Audio/ProgramAudioTap.h"
#include "Output/Output.h"
#include "Output/Settings/OutputSettings.h"

namespace AudioLinks {
namespace {
// The mixer's stream mix and its alternative mixes go to the output's program tap. Called on
// the render thread; the tap copies into its rings and never waits.
class TapSink : public ProgramSink {
 public:
  void push(const float* left, const float* right, int frames, double host) override {
    ProgramAudioTap::shared().push(left, right, frames, host);
  }
  void pushAlt(int mix, const float* left, const float* right, int frames) override {
    ProgramAudioTap::shared().pushAlt(mix, left, right, frames);
  }
};

void fillEngineSlots() {
  auto& links = EngineLinks::shared();
  links.audioLoad = [](const Studio& studio) { AudioEngine::shared().load(studio); };
  links.audioSync = [](const Studio& studio) { AudioEngine::shared().sync(studio); };
  links.audioFollow = [](const std::map<std::string, float>& levels, const std::set<std::string>& preview) {
    AudioEngine::shared().followVideo(levels, preview);
  };
  // The output's encoder runs for a stream and for a recording alike.
  if (!links.outputRunning) links.outputRunning = [] { return Output::shared().running; };
}

void fillMixerHost() {
  auto& host = AudioEngine::shared().host;
  host.studio = []() -> const Studio* {
    auto* engine = Engine::shared();
    return engine ? &engine->studio : nullptr;
  };
  host.edit = [](const std::function<void(Studio&)>& change) {
    if (auto* engine = Engine::shared()) engine->edit(change);
  };
  host.outputLog = [](const std::string& line, bool error) { Output::shared().addLog("audio", line, error); };
  // The program has one view of the show: nothing sleeps for another side.
  host.activeSide = [] { return ViewSide::active().value_or(""); };
  host.sideOf = [](const Source& s) { return ViewSide::side(s); };
  host.destinations = [] {
    std::vector<std::string> ids;
    for (const auto& d : OutputSettings::shared().destinations)
      if (d.enabled) ids.push_back(d.id);
    return ids;
  };
  host.mixesChanged = [](const std::map<std::string, int>& mixes) { Output::shared().setMixes(mixes); };
  // Destinations that come, go or change regroup the stream mixes.
  OutputSettings::shared().onChange.push_back([] { AudioEngine::shared().syncMixes(); });
}
}  // namespace

void install() {
  fillEngineSlots();
  fillMixerHost();
  AudioEngine::shared().setProgramSink(std::make_shared<TapSink>());
}
}  // namespace AudioLinks
