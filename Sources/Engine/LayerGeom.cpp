#include "Engine/LayerGeom.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Dictionary.h"

Crop shotCrop(const Source* src, const Layer& layer) {
  Crop c;
  if (layer.ptz) {
    double z = layer.ptz->z;
    double d = z != 0 ? 1 - 1 / z : 0;
    double ux = std::clamp(layer.ptz->x, -1.0, 1.0) * 0.5 + 0.5;
    double uy = std::clamp(layer.ptz->y, -1.0, 1.0) * 0.5 + 0.5;
    c.l = d * ux, c.t = d * uy, c.r = d - c.l, c.b = d - c.t;
  }
  if (src && (src->type == "shot" || src->type == "screen") && src->frame) {
    const auto& f = *src->frame;
    c = {c.l * f.w + f.x, c.t * f.h + f.y, c.r * f.w + (1 - f.x - f.w), c.b * f.h + (1 - f.y - f.h)};
  }
  return c;
}

namespace {
// Zoom and pan along one axis; returns the new origin and size.
std::pair<double, double> zoomPan(double K, double L, double D, double zoom, double pan, double cropLo, double cropHi) {
  double Z = zoom * D, S = L / 2, U = Z / 2, R = std::abs(L - Z) / 2;
  double lo = std::min(U - S - cropLo * Z, -R);
  double hi = std::max(R, cropHi * Z + S - U);
  double offset = std::max(lo, std::min(pan * L, hi));
  return {K + S - U + offset, Z};
}
}  // namespace

std::optional<LayerGeom> layerGeom(const Layer& layer, const Source* src, double W, double H, double sw, double sh) {
  Crop sc = shotCrop(src, layer);
  double csw = (1 - sc.l - sc.r) * sw, csh = (1 - sc.t - sc.b) * sh;
  if (!(csw > 1) || !(csh > 1)) return std::nullopt;
  std::string mode = layer.fit;
  if (src && src->type == "overlay" && mode == "cover") mode = "contain";
  double fx = layer.x * W, fy = layer.y * H, fw = layer.w * W, fh = layer.h * H;
  double s;
  if (mode == "contain") {
    s = std::min(fw / csw, fh / csh);
    if (std::abs(csw * s - fw) <= std::max(0.015 * fw, 2.0) && std::abs(csh * s - fh) <= std::max(0.015 * fh, 2.0))
      s = std::max(fw / csw, fh / csh);
  } else if (mode == "stretch") {
    s = 0;
  } else {
    s = std::max(fw / csw, fh / csh);
  }
  double Dw = s == 0 ? fw : s * csw, Dh = s == 0 ? fh : s * csh;
  double Px = fx + (fw - Dw) * 0.5, Py = fy + (fh - Dh) * 0.5;
  double Kx = fx, Ky = fy, Lw = fw, Lh = fh;
  if (mode == "contain" && (Dw < fw - 1 || Dh < fh - 1)) Kx = Px, Ky = Py, Lw = Dw, Lh = Dh;
  const Crop& cr = layer.crop;
  if (layer.zoom != 1 || layer.panx != 0 || layer.pany != 0) {
    std::tie(Px, Dw) = zoomPan(Kx, Lw, Dw, layer.zoom, layer.panx, cr.l, cr.r);
    std::tie(Py, Dh) = zoomPan(Ky, Lh, Dh, layer.zoom, layer.pany, cr.t, cr.b);
  }
  LayerGeom g;
  g.cx = sc.l * sw, g.cy = sc.t * sh, g.cw = csw, g.ch = csh;
  g.dx = Px, g.dy = Py, g.dw = Dw, g.dh = Dh;
  g.bx = Kx, g.by = Ky, g.bw = Lw, g.bh = Lh;
  if (cr.l != 0 || cr.t != 0 || cr.r != 0 || cr.b != 0) {
    double vx = std::max(Kx, Px + cr.l * Dw), vy = std::max(Ky, Py + cr.t * Dh);
    double ex = std::min(Px + (1 - cr.r) * Dw, Kx + Lw), ey = std::min(Py + (1 - cr.b) * Dh, Ky + Lh);
    if (ex - vx < 1 || ey - vy < 1) {
      g.empty = true;
    } else {
      g.bx = vx, g.by = vy, g.bw = ex - vx, g.bh = ey - vy;
    }
  }
  return g;
}

Layer withShotFx(const Layer& layer, const json& fx) {
  Layer l = layer;
  json crop = Dictionary::obj(fx, "crop");
  l.rot += Dictionary::num(fx, "rot", 0);
  l.opacity *= Dictionary::num(fx, "opacity", 1);
  l.panx += Dictionary::num(fx, "dx", 0);
  l.pany += Dictionary::num(fx, "dy", 0);
  l.zoom *= Dictionary::num(fx, "scale", 1);
  double reflect = Dictionary::num(fx, "reflect", 0);
  l.reflect = std::max(l.reflect, reflect);
  if (reflect > 0) l.reflectLen = Dictionary::num(fx, "reflectLen", l.reflectLen);
  l.ripple = std::max(l.ripple, Dictionary::num(fx, "ripple", 0));
  double radius = Dictionary::num(fx, "radius", 0);
  if (radius != 0) l.radius = radius;
  json border = Dictionary::obj(fx, "border");
  if (Dictionary::num(border, "w", 0) > 0) {
    l.borderW = Dictionary::num(border, "w", 0);
    l.borderColor = Dictionary::str(border, "color", "#ffffff");
  }
  json shadow = Dictionary::obj(fx, "shadow");
  if (Dictionary::num(shadow, "a", 0) > 0)
    l.shadow = Layer::Shadow{Dictionary::num(shadow, "a", 0), Dictionary::num(shadow, "blur", 24), Dictionary::num(shadow, "x", 0),
                             Dictionary::num(shadow, "y", 8)};
  l.crop = {std::min(l.crop.l + Dictionary::num(crop, "l", 0), 0.45), std::min(l.crop.t + Dictionary::num(crop, "t", 0), 0.45),
            std::min(l.crop.r + Dictionary::num(crop, "r", 0), 0.45), std::min(l.crop.b + Dictionary::num(crop, "b", 0), 0.45)};
  return l;
}
