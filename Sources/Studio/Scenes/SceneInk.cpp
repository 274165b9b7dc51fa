#include "Studio/Scenes/SceneInk.h"

namespace SceneInk {
namespace {
// Dark value first, as Theme tokens are.
Token pair(QColor dark, QColor light) { return Token{dark, light}; }
QColor grey(int level, double alpha) {
  QColor c(level, level, level);
  c.setAlphaF(float(alpha));
  return c;
}
QColor rgb(int r, int g, int b, double alpha = 1) {
  QColor c(r, g, b);
  c.setAlphaF(float(alpha));
  return c;
}
}  // namespace

#define VL_INK(name, dark, light)        \
  const Token& name() {                  \
    static const Token t = pair(dark, light); \
    return t;                            \
  }
VL_INK(newLine, grey(255, 0.14), grey(0, 0.12))
VL_INK(ghostLine, grey(255, 0.04), grey(0, 0.12))
VL_INK(ghostName, grey(255, 0.05), grey(0, 0.12))
VL_INK(slotFill, grey(255, 0.035), rgb(227, 227, 232))
VL_INK(area, rgb(15, 17, 19), grey(0, 0.04))
VL_INK(stackBack, rgb(26, 24, 40), rgb(229, 226, 238))
VL_INK(stackMid, rgb(35, 32, 52), rgb(219, 214, 232))
VL_INK(stackLine, rgb(139, 92, 246, 0.22), rgb(124, 58, 237, 0.2))
VL_INK(playlist, rgb(91, 74, 138), rgb(91, 74, 138))
VL_INK(hoverRing, grey(255, 0.08), grey(0, 0.12))
#undef VL_INK
}  // namespace SceneInk
