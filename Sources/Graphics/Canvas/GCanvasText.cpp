// Text on the canvas: lines typeset once per font, spacing and text (cached per canvas),
// placed by alignment and baseline, squeezed into a maximum width, filled or outlined.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLine>
#include <mutex>
#include <unordered_map>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GQt.h"
#include "Helpers/Text.h"

namespace {
// A device at the canvas resolution for measuring off any picture (one a thread).
QPaintDevice* measureDevice() {
  thread_local QImage device = [] {
    QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
    i.setDotsPerMeterX(GFonts::kDotsPerMeter);
    i.setDotsPerMeterY(GFonts::kDotsPerMeter);
    return i;
  }();
  return &device;
}

QPainterPath glyphPath(const QTextLine& line, QPointF at) {
  QPainterPath out;
  for (const QGlyphRun& run : line.glyphRuns()) {
    QRawFont font = run.rawFont();
    auto idx = run.glyphIndexes();
    auto pos = run.positions();
    for (qsizetype i = 0; i < idx.size(); ++i) out.addPath(font.pathForGlyph(idx[i]).translated(pos[i] + at));
  }
  out.setFillRule(Qt::WindingFill);
  return out;
}
}  // namespace

const QTextLayout& GCanvas::line(const std::string& text) {
  std::string key = st_.font.key + "|" + gfxDecimal(st_.ls) + "|" + text;
  if (auto it = lines_.find(key); it != lines_.end()) return *it->second;
  QFont f = st_.font.qt;
  if (st_.ls != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, st_.ls);
  auto layout = std::make_unique<QTextLayout>(QString::fromStdString(text), f, measureDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine l = layout->createLine();
  if (l.isValid()) l.setLineWidth(1e7);
  layout->endLayout();
  if (lines_.size() > kMaxLines) lines_.clear();
  return *(lines_[key] = std::move(layout));
}

double GCanvas::measure(const std::string& text) {
  if (text.empty()) return 0;
  const QTextLayout& l = line(text);
  return l.lineCount() ? l.lineAt(0).horizontalAdvance() : 0;
}

double GCanvas::baselineOffset() const {
  QFontMetricsF m(st_.font.qt, measureDevice());
  const std::string& b = st_.baseline;
  if (b == "top" || b == "hanging") return m.ascent();
  if (b == "middle") return (m.ascent() - m.descent()) / 2;
  if (b == "bottom" || b == "ideographic") return -m.descent();
  return 0;
}

void GCanvas::fillText(const std::string& text, double x, double y, std::optional<double> maxWidth) {
  drawText(text, x, y, maxWidth, false);
}

void GCanvas::strokeText(const std::string& text, double x, double y, std::optional<double> maxWidth) {
  drawText(text, x, y, maxWidth, true);
}

void GCanvas::drawText(const std::string& text, double x, double y, std::optional<double> maxWidth, bool stroke) {
  if (text.empty() || !std::isfinite(x) || !std::isfinite(y)) return;
  const QTextLayout& layout = line(text);
  if (!layout.lineCount()) return;
  QTextLine l = layout.lineAt(0);
  double w = l.horizontalAdvance();
  double s = maxWidth && *maxWidth > 0 && *maxWidth < w ? *maxWidth / w : 1;
  double dx = st_.align == "center" ? -w / 2 : (st_.align == "right" || st_.align == "end") ? -w : 0;
  const GPaint& paint = stroke ? st_.stroke : st_.fill;
  GColor c{0, 0, 0, 1};
  if (paint.grad) {
    if (!paint.grad->stops().empty()) c = paint.grad->stops().front().second;
  } else {
    c = gfxColor(paint.css);
  }
  if (c.a <= 0) return;
  QPointF at(dx, baselineOffset() - l.ascent());
  QTransform place = QTransform::fromTranslate(x, y);
  place.scale(s, 1);
  QRectF bounds = place.mapRect(QRectF(at.x() - 2, at.y() - 2, w + 4, l.height() + 4).adjusted(-st_.lineWidth, -st_.lineWidth,
                                                                                                  st_.lineWidth, st_.lineWidth));
  apply(
      [&](QPainter& q) {
        q.save();
        q.setTransform(place, true);
        if (stroke) {
          QPen pen(GQt::color(c), st_.lineWidth);
          pen.setJoinStyle(st_.join);
          pen.setMiterLimit(10);
          q.strokePath(glyphPath(l, at), pen);
        } else {
          q.setPen(GQt::color(c));
          l.draw(&q, at);
        }
        q.restore();
      },
      bounds);
}

double GCanvas::width(const std::string& text, const GFont& f) {
  font(f);
  return measure(text);
}

std::string GCanvas::fitText(const std::string& text, const GFont& f, double maxWidth) {
  font(f);
  if (maxWidth >= measure(text)) return text;
  std::string cut = text;
  size_t n = Text::length(cut);
  while (n > 1 && measure(cut + "\u2026") > maxWidth) cut = Text::cut(cut, --n);
  return cut + "\u2026";
}

namespace {
std::mutex widthsLock;
std::unordered_map<std::string, double>& widths() {
  static std::unordered_map<std::string, double> w;
  return w;
}
}  // namespace

double gfxTextWidth(const std::string& text, const GFont& font) {
  std::string key = font.key + "|" + text;
  {
    std::lock_guard lock(widthsLock);
    if (auto it = widths().find(key); it != widths().end()) return it->second;
  }
  double w = 0;
  if (!text.empty()) {  // measured outside the lock: two threads may measure alike, the later store wins
    QTextLayout layout(QString::fromStdString(text), font.qt, measureDevice());
    layout.beginLayout();
    QTextLine l = layout.createLine();
    if (l.isValid()) {
      l.setLineWidth(1e7);
      w = l.horizontalAdvance();
    }
    layout.endLayout();
  }
  std::lock_guard lock(widthsLock);
  if (widths().size() > GTextWidths::kMax) widths().clear();
  widths()[key] = w;
  return w;
}

size_t GTextWidths::size() {
  std::lock_guard lock(widthsLock);
  return widths().size();
}

std::vector<std::string> gfxWrap(GCanvas& canvas, const std::string& text, double maxWidth) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string current, word;
    auto take = [&] {
      if (word.empty()) return;
      std::string candidate = current.empty() ? word : current + " " + word;
      if (canvas.measure(candidate) > maxWidth && !current.empty()) {
        out.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
      word.clear();
    };
    for (char ch : para) {
      if (ch == ' ' || ch == '\t') take();
      else word += ch;
    }
    take();
    out.push_back(current);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}
