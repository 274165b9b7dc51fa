#pragma once
// Which view each source belongs to, and in Focus which sources sleep: only the shown view's
// sources run, the other view's are parked by the engine and the mixer until their view opens.
// In Fusion (the default) every source runs whatever view shows.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Model/Source.h"
#include "Model/Studio.h"

namespace ViewSide {
// "streamer", "studio" or "both", from the source's "owner" and the older "studioOnly".
std::string side(const Source& source);
// The sources asleep when `active` is the only view that works (none: Fusion, nobody sleeps).
std::set<std::string> asleepFor(const Studio& studio, const std::optional<std::string>& active);
// Whether the views work one at a time: "ui" › "linkViews" is false, or a self-test forces it.
bool focus();

std::optional<std::string>& active();
const std::set<std::string>& asleep();
bool& testFocus();
std::vector<std::function<void(const std::set<std::string>&)>>& onChange();
std::vector<std::function<void()>>& onApply();

// Recomputes the asleep set for the shown view and tells the engine and the observers.
void apply(const std::string& view);
// Wakes every source.
void resetAsleep();
// Gives the engine and the mixer the asleep set and the active side.
void link();
}  // namespace ViewSide
