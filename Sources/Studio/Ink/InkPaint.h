#pragma once
// Paints the live strokes and laser trail of the drawing on the picture into a premultiplied
// picture of the program's size: pens opaque, highlighters at 36 %, finished strokes fading out
// over 0.5 s after the fade time, laser points narrowing and fading over 0.9 s.
#include <QPainter>
#include <vector>

#include "Studio/Ink/InkStroke.h"

namespace InkPaint {
// A stroke's opacity at `nowMs`: 1 until `fadeMs` after its end, then down to 0 over 500 ms.
double opacity(const InkStroke& s, double fadeMs, double nowMs);
void paint(QPainter& p, double W, double H, const std::vector<InkStrokePtr>& live, const std::vector<LaserPoint>& laser, bool laserHeld,
           double fadeMs, double nowMs);
}  // namespace InkPaint
