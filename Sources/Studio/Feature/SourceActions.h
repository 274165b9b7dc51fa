#pragma once
// The named actions for slides and videos ("slides", "slides:next"/"prev", "tutorial:next"/
// "prev", "video", "video:1"…"video:6"), the arrow and page keys that step a presenting deck,
// and the --run-actions self-check. Registered once, when the sources card is made.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

class SlidesSource;

namespace SourceActions {
void registerAll();
// The deck on air: the featured slides, else the first visible slides layer of Program.
std::shared_ptr<SlidesSource> slActive();
// Steps the presenting deck; false when none presents.
bool stepSlides(int by);
// A saved video's display name (n counts from 1).
std::string cleanName(const std::string& stored, int n);
// The saved videos ("ui" › "videos") with display names.
std::vector<json> videos();
void quickSlides();
void quickVideo();
void playVideo(const json& entry, double at);
void slidesPresent(const json& deck);
// "0.5:slides;x:video;2:nope" → the valid (seconds, action) steps.
std::vector<std::pair<double, std::string>> parseScript(const std::string& script);

// Seams of parts built elsewhere.
struct Seams {
  std::function<void(int by)> tutorialStep;
  std::function<bool(int by)> scriptureStep;  // true when it stepped
  std::function<void()> videosSheet;
  std::function<int()> videosSelected;
  std::function<bool()> sceneEditorOpen;
};
Seams& seams();
}  // namespace SourceActions
