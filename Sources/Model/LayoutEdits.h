#pragma once
// Remembered changes of layout layers, per layout and slot, kept in the studio's
// "layoutEdits" section and applied again whenever a scene is built from the same layout.
// An edit made on a person's slot follows any person put there later; an edit on any other
// source applies only while that source is in the slot. Main thread only.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct Studio;

namespace LayoutEdits {
// The 24 layer keys that are compared, recorded and applied.
const std::vector<std::string>& keys();
nlohmann::json all(const Studio& studio);
nlohmann::json edits(const Studio& studio, const std::string& layout);
bool isPerson(const std::string& sourceId, const Studio& studio);
// Replaces what is remembered for `layout` with how `layers` differ from its default layers.
void capture(const std::string& layout, const std::vector<std::string>& slotIds, const std::vector<nlohmann::json>& layers,
             Studio& into);
// Applies the remembered edit of that slot to `layer`; without a studio, the engine's current
// one through the show host (nothing happens when there is no engine).
void apply(const std::string& layout, int slot, nlohmann::json& layer, const Studio* studio = nullptr);
// Arms the `--layout-edits-test` check in test runs.
void install();
// The check itself: records an edit, rebuilds, and clears it again, printing each step.
void selfTest();
}  // namespace LayoutEdits
