// How each mark reaches the picture: straight through QPainter when nothing special is on;
// through a scratch layer when a shadow is active (the shape's alpha blurred with sigma =
// blur / 2, tinted, offset and laid under the shape) or when the "color" composite is chosen,
// which QPainter lacks and is blended here per pixel.
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GShadow.h"

namespace {
QPainter::CompositionMode qtMode(GCanvas::Comp c) {
  switch (c) {
    case GCanvas::Comp::destinationOut: return QPainter::CompositionMode_DestinationOut;
    case GCanvas::Comp::destinationIn: return QPainter::CompositionMode_DestinationIn;
    case GCanvas::Comp::lighter: return QPainter::CompositionMode_Plus;
    case GCanvas::Comp::multiply: return QPainter::CompositionMode_Multiply;
    case GCanvas::Comp::screen: return QPainter::CompositionMode_Screen;
    case GCanvas::Comp::overlay: return QPainter::CompositionMode_Overlay;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

double lum(const double c[3]) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

// SetLum and ClipColor of the compositing rules: the source's hue and saturation with the
// backdrop's luminosity.
void setLum(double c[3], double l) {
  double d = l - lum(c);
  for (int i = 0; i < 3; ++i) c[i] += d;
  double L = lum(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
  for (int i = 0; i < 3; ++i) {
    if (n < 0 && L - n > 1e-12) c[i] = L + (c[i] - L) * L / (L - n);
    if (x > 1 && x - L > 1e-12) c[i] = L + (c[i] - L) * (1 - L) / (x - L);
  }
}

// Blends premultiplied `src` onto `dst` at `at` with the "color" rule and an extra opacity.
void blendColor(QImage& dst, const QImage& src, QPoint at, double opacity) {
  QRect area = QRect(at, src.size()) & dst.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
    const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y - at.y()));
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb sp = s[x - at.x()];
      double as = qAlpha(sp) / 255.0 * opacity;
      if (as <= 0) continue;
      QRgb dp = d[x];
      double ab = qAlpha(dp) / 255.0;
      double cs[3] = {qRed(sp) / double(qAlpha(sp)), qGreen(sp) / double(qAlpha(sp)), qBlue(sp) / double(qAlpha(sp))};
      double cb[3] = {0, 0, 0};
      if (ab > 0) cb[0] = qRed(dp) / 255.0 / ab, cb[1] = qGreen(dp) / 255.0 / ab, cb[2] = qBlue(dp) / 255.0 / ab;
      double mixed[3] = {cs[0], cs[1], cs[2]};
      setLum(mixed, lum(cb));
      double ao = as + ab - as * ab;
      int out[3];
      for (int i = 0; i < 3; ++i) {
        double v = as * (1 - ab) * cs[i] + ab * (1 - as) * cb[i] + as * ab * mixed[i];
        out[i] = std::clamp(int(std::lround(v * 255)), 0, int(std::lround(ao * 255)));
      }
      d[x] = qRgba(out[0], out[1], out[2], std::clamp(int(std::lround(ao * 255)), 0, 255));
    }
  }
}

}  // namespace

bool GCanvas::shadowActive() const {
  return st_.shColor.a > 0 && (st_.shBlur > 0 || st_.shX != 0 || st_.shY != 0);
}

void GCanvas::apply(const std::function<void(QPainter&)>& draw, const QRectF& bounds) {
  if (!shadowActive() && st_.comp != Comp::color) {
    painter_.save();
    painter_.setOpacity(st_.alpha);
    painter_.setCompositionMode(qtMode(st_.comp));
    draw(painter_);
    painter_.restore();
    return;
  }
  drawLayered(draw, bounds);
}

void GCanvas::drawLayered(const std::function<void(QPainter&)>& draw, const QRectF& bounds) {
  bool shadow = shadowActive();
  double sigma = shadow ? std::min(st_.shBlur, 1000.0) / 2 : 0;
  int margin = shadow ? int(std::ceil(3 * sigma)) + 2 : 0;
  QTransform t = painter_.transform();
  QRectF mapped = t.mapRect(bounds);
  if (!std::isfinite(mapped.x()) || !std::isfinite(mapped.y()) || !std::isfinite(mapped.width()) || !std::isfinite(mapped.height()))
    return;
  // Only the part of the mark that can reach the picture, itself or through its offset shadow.
  int dx = int(std::ceil(std::min(std::abs(st_.shX), 1e5))) + margin, dy = int(std::ceil(std::min(std::abs(st_.shY), 1e5))) + margin;
  QRect reach = image_->rect().adjusted(-dx, -dy, dx, dy);
  QRectF clipped = mapped.adjusted(-2, -2, 2, 2) & QRectF(reach);
  QRect area = clipped.toAlignedRect();
  if (area.isEmpty()) return;
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.setDotsPerMeterX(GFonts::kDotsPerMeter);
  layer.setDotsPerMeterY(GFonts::kDotsPerMeter);
  layer.fill(0);
  {
    QPainter lp(&layer);
    lp.setRenderHints(painter_.renderHints());
    lp.setTransform(t * QTransform::fromTranslate(-area.x(), -area.y()));
    if (painter_.hasClipping()) lp.setClipPath(painter_.clipPath());
    draw(lp);
  }
  QImage shade = shadow ? GShadow::of(layer, margin, sigma, st_.shColor) : QImage();
  QPointF shadeAt(area.x() - margin + st_.shX, area.y() - margin + st_.shY);
  if (st_.comp == Comp::color) {
    if (shadow) blendColor(*image_, shade, shadeAt.toPoint(), st_.alpha);
    blendColor(*image_, layer, area.topLeft(), st_.alpha);
    return;
  }
  painter_.save();
  painter_.resetTransform();
  painter_.setOpacity(st_.alpha);
  painter_.setCompositionMode(qtMode(st_.comp));
  if (shadow) painter_.drawImage(shadeAt, shade);
  painter_.drawImage(area.topLeft(), layer);
  painter_.restore();
}
