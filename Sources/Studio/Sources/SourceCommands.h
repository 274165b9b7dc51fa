#pragma once
// What the rows' inline buttons ask of live pictures this card does not draw itself: countdowns,
// overlays and web pages. The areas that make those pictures register here under the source
// type; until one has, its buttons wait for it (disabled, saying so), and registering enables
// them at once.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "App/Hook.h"

namespace SourceCommands {
// Runs `command` ("start", "pause", "reset", "score:home", "scripture", "carousel", "clockToggle",
// "clockReset", "reload") with a step (±1 where it steps) on the source's live picture; false
// when there was none of that kind.
using Run = std::function<bool(const std::string& sourceId, const std::string& command, int step)>;
// Registers (an empty `run` removes) the commands of a source type.
void set(const std::string& type, Run run);
bool has(const std::string& type);
bool send(const std::string& type, const std::string& sourceId, const std::string& command, int step = 0);

// Whether the source's countdown runs now; none without a live countdown picture.
Hook<std::optional<bool>(const std::string& sourceId)>& countdownRunning();
// Whether a clock overlay's settings make a timer the operator starts and stops (the overlay
// area fills it; until then counting up or down a duration counts as one).
std::function<bool(const nlohmann::json& settings)>& clockIsTimed();
bool isTimedClock(const nlohmann::json& settings);
}  // namespace SourceCommands
