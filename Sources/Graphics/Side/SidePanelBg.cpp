// The side panel's background: the charcoal grid panel (or a colour), a picture or the looping
// background video, darkened, drawn through the panel mask program so the leaning edge, the
// rounded hole and the dark inner line are computed per pixel and nothing is repainted while
// the panel moves. The grid is painted once at the frame's size and cut to the panel's size, so
// a width glide does not repaint it for every pixel of width.
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GColor.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Graphics/GfxQuad.h"
#include "Helpers/Dictionary.h"

namespace {
constexpr double kImageSide = 2160;

// One draw of the mask program; `src` is the texture window shown in `dst`.
void maskDraw(const Graphics::Frame& f, const GpuTexture& tex, const QRectF& dst, const QRectF& src, double alpha,
              const MaskU& mask, const float tint[4]) {
  if (!(alpha > 0.001) || dst.isEmpty()) return;
  auto box = GfxGPU::scissor(QRectF(0, 0, f.W, f.H), QSize(int(f.W), int(f.H)), dst);
  if (!box) return;
  SpriteU u = GfxQuad::quad(dst, f.W, f.H, alpha);
  u.src[0] = float(src.x()), u.src[1] = float(src.y()), u.src[2] = float(src.width()), u.src[3] = float(src.height());
  std::copy(tint, tint + 4, u.tint);
  f.pass.setPipeline(*f.gpu.panelMask);
  f.pass.setScissor(box->x(), box->y(), box->width(), box->height());
  f.pass.setUniforms(&u, sizeof u, 0);
  f.pass.setUniforms(&mask, sizeof mask, 1);
  f.pass.setTexture(0, &tex);
  f.pass.drawStrip();
  f.pass.clearScissor();
}

// The window of a vw x vh picture that covers `dst`, centred.
QRectF cover(const QRectF& dst, double vw, double vh) {
  double s = std::max(dst.height() / vh, dst.width() / vw);
  double w = dst.width() / (vw * s), h = dst.height() / (vh * s);
  return QRectF((1 - w) / 2, (1 - h) / 2, w, h);
}
}  // namespace

void Graphics::drawPanelBg(const Frame& f, const QRectF& dst, double u, double alpha, const PanelCut& cut, bool edgeLine) {
  json bg = Dictionary::obj(side.j, "bg");
  std::string type = Dictionary::str(bg, "type");
  double dim = Dictionary::num(bg, "dim", 0.2);
  dim = std::isfinite(dim) ? std::clamp(dim, 0.0, 0.8) : 0.2;
  if (std::round(dst.width()) < 1 || std::round(dst.height()) < 1) return;
  MaskU mask;
  if (!cut.hole.isEmpty()) {
    mask.hole[0] = float(cut.hole.x()), mask.hole[1] = float(cut.hole.y());
    mask.hole[2] = float(cut.hole.width()), mask.hole[3] = float(cut.hole.height());
    mask.holeR = float(cut.holeR);
  }
  if (cut.lean > 0) {
    mask.edgeTop = float(cut.left ? dst.width() : 0);
    mask.edgeBottom = float(cut.left ? dst.width() - cut.lean : cut.lean);
  }
  mask.lineW = edgeLine ? float(2 * u) : 0;
  mask.left = cut.left ? 1 : 0;
  const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
  auto darken = [&] {
    MaskU plain = mask;
    plain.lineW = 0;
    if (dim > 0) maskDraw(f, *f.gpu.white, dst, QRectF(0, 0, 1, 1), dim * alpha, plain, black);
  };
  if (type == "video" && sideVideo && sideVideo->src)
    if (TexturePtr tex = sideVideo->src->texture()) {
      maskDraw(f, *tex, dst, cover(dst, tex->width(), tex->height()), alpha, mask, white);
      darken();
      return;
    }
  if (type == "image") {
    std::string path = Dictionary::str(bg, "path");
    if (auto picture = path.empty() ? std::nullopt : GImages::get(path, kImageSide)) {
      QImage img = *picture;
      const GpuTexture* tex = sprites.sprite("sidebg-image", img.width(), img.height(), path, INFINITY,
                                             [img](GCanvas& c) { c.drawImage(img, 0, 0, img.width(), img.height()); });
      if (tex) {
        if (auto surf = sprites.surface("sidebg-image")) surf->markRead(f.cb);
        maskDraw(f, *tex, dst, cover(dst, img.width(), img.height()), alpha, mask, white);
        darken();
        return;
      }
    }
  }
  // The grid panel in the chosen colour.
  std::string colour = type == "color" ? Dictionary::str(bg, "color") : "";
  if (colour.empty()) colour = Dictionary::str(side.j, "color");
  if (colour.empty()) colour = "#3a3e41";
  double W = f.W, H = f.H, step = 22 * u;
  std::string key = gfxDecimal(W) + "|" + gfxDecimal(H) + "|" + colour;
  const GpuTexture* tex = sprites.sprite("sidepanel", W, H, key, INFINITY, [=](GCanvas& c) {
    c.fillStyle(colour);
    c.fillRect(0, 0, W, H);
    if (!(step >= 1)) return;
    c.fillStyle("rgba(255,255,255,.045)");
    for (double x = step; x < W; x += step) c.fillRect(std::floor(x), 0, 1, H);
    for (double y = step; y < H; y += step) c.fillRect(0, std::floor(y), W, 1);
  });
  if (!tex) return;
  if (auto surf = sprites.surface("sidepanel")) surf->markRead(f.cb);
  maskDraw(f, *tex, dst, QRectF(0, 0, std::min(dst.width() / W, 1.0), std::min(dst.height() / H, 1.0)), alpha, mask, white);
}
