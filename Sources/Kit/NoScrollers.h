#pragma once
// No scroll view shows a scroll bar: the wheel, the keyboard and touch pads scroll.
#include <utility>

namespace NoScrollers {
// Every scroll area keeps its scroll bars off, when polished and when shown.
void install();
// --scroller-check: 4 s later, count the scroll areas of all windows and those with a bar.
void testHook();
// Counts (scroll areas, with a scroll bar) in every top-level window.
std::pair<int, int> count();
}  // namespace NoScrollers
