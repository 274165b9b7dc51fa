#pragma once
// The painters shared by the switches and the check box.
#include <QPainter>

namespace SwitchPaint {
// A track filled pvw when on (s5 light / s4 dark when off) with a white 14-point knob at `t`.
void track(QPainter& p, const QRectF& r, bool on, double t, bool enabled);
// A 14-point check box centred in `r`.
void check(QPainter& p, const QRectF& r, bool on, bool enabled);
}  // namespace SwitchPaint
