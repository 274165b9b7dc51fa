// The "band" and "corner" styles change the program picture itself before the graphics are
// drawn over it: the band pushes the picture up by half its height, the corner shrinks it into
// a framed box in a bottom corner over the panel background. The picture is copied into a
// scratch texture first so it can be drawn back onto its own texture.
#include <cmath>

#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/GfxQuad.h"
#include "Graphics/Graphics.h"
#include "Helpers/Dictionary.h"

void Graphics::sidePush(CommandBuffer& cb, GpuTexture& target, GfxGPU& gpu, double t) {
  std::string style = sideStyle();
  if (style != "corner" && style != "band") return;
  auto st = sideState(t);
  if (!st || st->p <= 0.0005) return;
  Engine* e = engine();
  if (!e) return;
  int W = target.width(), H = target.height();
  if (!sideScratch || sideScratch->width() != W || sideScratch->height() != H || sideScratch->format() != target.format())
    sideScratch = GpuTexture::make(W, H, target.format());
  if (!sideScratch || !sideScratch->copyFrom(target, 0, 0, W, H, 0, 0)) return;
  auto pass = gpu.pass(cb, target, true);
  if (!pass) return;
  Frame f{*pass, cb, gpu, *e, target, t, double(W), double(H), H / 1080.0};
  double p = st->p, wv = sideWidthAt(t), k = f.u;
  bool onProgram = sideVideoOnProgram && sideVideoOnProgram();
  QRectF full(0, 0, W, H);
  QSize size(W, H);
  if (style == "band") {
    if (!onProgram) gpu.drawSprite(*pass, *sideScratch, GfxQuad::quad(QRectF(0, -0.5 * wv * H * p, W, H), W, H, 1), full, size);
    return;
  }
  PanelCut cut;
  cut.left = true;
  drawPanelBg(f, full, k, p, cut, false);
  double bw = W * ((wv - 1.0 / 3) * 0.45 + 0.26), bh = bw * H / W, mg = 56 * k;
  double x = Dictionary::str(side.j, "pos") == "left" ? mg : W - mg - bw, y = H - mg - bh;
  QRectF box(p * x, p * y, W + (bw - W) * p, H + (bh - H) * p);
  if (0.9 * p > 0.001) {
    double g = 4 * k * p;
    gpu.drawSprite(*pass, *gpu.white, GfxQuad::quad(box.adjusted(-g, -g, g, g), W, H, 0.9 * p), full, size);
  }
  SpriteU u = GfxQuad::quad(box, W, H, 1);
  if (onProgram) {
    u.src[0] = float(box.x() / W), u.src[1] = float(box.y() / H);
    u.src[2] = float(box.width() / W), u.src[3] = float(box.height() / H);
  }
  gpu.drawSprite(*pass, *sideScratch, u, full, size);
}
