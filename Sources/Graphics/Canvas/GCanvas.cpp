#include "Graphics/Canvas/GCanvas.h"

#include <cmath>
#include <numbers>

#include "Graphics/Canvas/GQt.h"

GCanvas::GCanvas(QImage& image) : image_(&image) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  begin();
}

GCanvas::GCanvas(uchar* bytes, int w, int h, int stride)
    : wrapped_(bytes, w, h, stride, QImage::Format_ARGB32_Premultiplied), image_(&wrapped_) {
  begin();
}

GCanvas::~GCanvas() {
  if (painter_.isActive()) painter_.end();
}

void GCanvas::begin() {
  image_->setDotsPerMeterX(GFonts::kDotsPerMeter);
  image_->setDotsPerMeterY(GFonts::kDotsPerMeter);
  w_ = image_->width();
  h_ = image_->height();
  painter_.begin(image_);
  painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
}

void GCanvas::lineWidth(double w) {
  if (w > 0 && std::isfinite(w)) st_.lineWidth = w;
}

void GCanvas::globalAlpha(double a) { st_.alpha = std::isnan(a) ? 1 : std::clamp(a, 0.0, 1.0); }

void GCanvas::globalCompositeOperation(const std::string& name) {
  static const std::pair<const char*, Comp> table[] = {
      {"destination-out", Comp::destinationOut}, {"destination-in", Comp::destinationIn}, {"lighter", Comp::lighter},
      {"multiply", Comp::multiply},              {"screen", Comp::screen},                {"overlay", Comp::overlay},
      {"color", Comp::color}};
  st_.comp = Comp::normal;
  for (const auto& [n, c] : table)
    if (name == n) st_.comp = c;
}

void GCanvas::save() {
  stack_.push_back(st_);
  painter_.save();
}

void GCanvas::restore() {
  if (stack_.empty()) return;
  st_ = stack_.back();
  stack_.pop_back();
  painter_.restore();
}

// The fill rule is set on copies only: touching an empty QPainterPath gives it an implicit
// start point at (0, 0), and the next lineTo or arc would draw from there.
void GCanvas::beginPath() { path_ = QPainterPath(); }

void GCanvas::moveTo(double x, double y) { path_.moveTo(x, y); }

void GCanvas::lineTo(double x, double y) {
  if (path_.elementCount() == 0) path_.moveTo(x, y);
  else path_.lineTo(x, y);
}

void GCanvas::closePath() {
  if (path_.elementCount() > 0) path_.closeSubpath();
}

void GCanvas::arc(double x, double y, double r, double start, double end, bool anticlockwise) {
  if (!(r >= 0) || !std::isfinite(r) || !std::isfinite(start) || !std::isfinite(end)) return;
  constexpr double turn = 2 * std::numbers::pi;
  // The sweep in canvas terms (positive = clockwise on screen), never more than one turn.
  double sweep;
  if (!anticlockwise) {
    sweep = end - start >= turn ? turn : std::fmod(end - start, turn);
    if (sweep < 0) sweep += turn;
  } else {
    sweep = start - end >= turn ? -turn : -std::fmod(start - end, turn);
    if (sweep > 0) sweep -= turn;
  }
  QPointF from(x + r * std::cos(start), y + r * std::sin(start));
  if (path_.elementCount() == 0) path_.moveTo(from);
  else path_.lineTo(from);
  // Qt counts degrees anticlockwise on screen; the canvas counts radians clockwise (y down).
  path_.arcTo(QRectF(x - r, y - r, 2 * r, 2 * r), -start * 180 / std::numbers::pi, -sweep * 180 / std::numbers::pi);
}

void GCanvas::rect(double x, double y, double w, double h) {
  path_.addRect(QRectF(x, y, w, h).normalized());
  path_.moveTo(x, y);
}

void GCanvas::roundRect(double x, double y, double w, double h, double r) {
  QRectF box = QRectF(x, y, w, h).normalized();
  if (!(box.width() > 0) || !(box.height() > 0)) return;
  double rr = std::isnan(r) ? 0 : std::clamp(r, 0.0, std::min(box.width() / 2, box.height() / 2));
  path_.addRoundedRect(box, rr, rr);
}

void GCanvas::fill() {
  if (!path_.isEmpty()) paint(st_.fill, path_, false);
}

void GCanvas::stroke() {
  if (!path_.isEmpty()) paint(st_.stroke, path_, true);
}

void GCanvas::fillRect(double x, double y, double w, double h) {
  QRectF box = QRectF(x, y, w, h).normalized();
  if (!(box.width() > 0 && box.height() > 0)) return;
  QPainterPath p;
  p.addRect(box);
  paint(st_.fill, p, false);
}

void GCanvas::clip() {
  QPainterPath p = path_;
  p.setFillRule(Qt::WindingFill);
  painter_.setClipPath(p, Qt::IntersectClip);
}

void GCanvas::drawImage(const QImage& image, double x, double y, double w, double h) {
  if (image.isNull()) return;
  QRectF box(x, y, w, h);
  apply([&](QPainter& q) { q.drawImage(box, image); }, box.normalized());
}

void GCanvas::paint(const GPaint& paint, const QPainterPath& shape, bool stroke) {
  QPainterPath outline = shape;
  outline.setFillRule(Qt::WindingFill);
  if (stroke) {
    QPainterPathStroker stroker;
    stroker.setWidth(st_.lineWidth);
    stroker.setCapStyle(st_.cap);
    stroker.setJoinStyle(st_.join);
    stroker.setMiterLimit(10);
    outline = stroker.createStroke(shape);
    outline.setFillRule(Qt::WindingFill);
  }
  QBrush brush;
  if (paint.grad) {
    const QGradient* g = paint.grad->gradient();
    if (!g) return;
    brush = QBrush(*g);
  } else {
    GColor c = gfxColor(paint.css);
    if (c.a <= 0 && st_.comp == Comp::normal) return;
    brush = QBrush(GQt::color(c));
  }
  apply([&](QPainter& q) { q.fillPath(outline, brush); }, outline.boundingRect());
}
