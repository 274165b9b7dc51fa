#pragma once
// The run of show: an ordered programme of steps (countdown, video, live, and graphics over
// Program) that plays by itself once started. Only the programme is kept, in the settings under
// "ui" → "run" → "steps"; the running state lives in memory on the main thread. Timed steps run
// on the monotonic clock. Steps go on air only through other subsystems' ordinary operations,
// reached through the `links` below so a later owner can take them over.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Model/Scene.h"

using json = nlohmann::json;

namespace RunOfShow {
// What a step needs of the featured source and of adding sources. The built-in links put the
// featured source's own scene on Program; the sources panel's feature replaces them.
struct Links {
  std::function<std::string()> featureKind;  // empty when nothing is featured
  std::function<std::string()> featureSrc;
  std::function<bool()> featureOnAir;
  std::function<void(const std::string& kind, const std::string& id, bool full)> present;
  std::function<void()> stopFeature;
  // Adds a source from its dictionary together with a scene showing it; its id.
  std::function<std::string(const json& spec)> addWithScene;
  // "scripture", "study": the tools that show them (absent until they land).
  std::function<void(const json& step)> showScripture, hideScripture, showStudy, hideStudy;
  std::function<void()> openSheet, renderSheet;
  std::function<void(const std::string&)> toast;
};
Links& links();
// The built-in feature and source links on the shared engine.
void useEngineLinks();

extern const std::vector<std::string> cueKinds;

struct State {
  int idx = -1;
  int resumeAt = -1;
  double liveUntil = 0;  // monotonic seconds; 0: no time limit
  double zeroAt = 0;
  std::vector<std::string> made;
};
const State& state();
std::vector<std::function<void()>>& onChange();

json steps();
void save(const json& steps);

struct Label {
  std::string title, sub, icon;
};
Label label(const json& step);
std::string until(const json& step);
// Minutes of a step as a whole number; not a finite number, or negative, counts as not given (0).
long long wholeMinutes(const json& step, const char* key = "minutes", long long def = 0);

// The scene made to feature a source: layout "solo" showing exactly that source.
bool soloOf(const Scene& scene, const std::string& id);
void cueOff(const json& step, const json* next);
void remove(const std::string& id);
void clearLeftovers();
void step(int n);
void stop(bool finished);
void quick();
// One turn of the 0.5 s watch (the timer calls it; tests call it in virtual time).
void watch();
void registerActions();
// "--run-test": the scripted run that prints its state each second.
void testHook();
}  // namespace RunOfShow
