#pragma once
// The studio toolbar in the program: the end-stream question and the self-test switches
// --tile-click, --tile-menu and --tile-state.
namespace ToolbarHooks {
void install();
}  // namespace ToolbarHooks
