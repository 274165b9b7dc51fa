#pragma once
// The run-of-show sheet: one card per step with its number, icon, title and what ends it,
// arrows to reorder, a button to remove, a minutes choice for steps that run for a time, three
// tiles to add a step, and foot buttons to clear, start, step on and stop. Rebuilt from scratch
// after every change of the programme or of the running step.
#include <QPointer>

class GfxSheet;

namespace RunSheet {
QPointer<GfxSheet>& sheet();
void open();
void render();
void addVideo();
}  // namespace RunSheet
