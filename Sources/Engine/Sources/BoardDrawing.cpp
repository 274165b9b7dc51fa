#include "Engine/Sources/BoardDrawing.h"

#include <QPainterPath>
#include <cmath>

#include "Engine/HexColor.h"
#include "Helpers/Dictionary.h"

std::vector<double> BoardDrawing::points(const json& record) {
  std::vector<double> out;
  if (!record.is_object()) return out;
  auto it = record.find("p");
  if (it == record.end() || !it->is_array()) return out;
  for (const json& v : *it) {
    double d = v.is_number() ? v.get<double>() : 0;
    out.push_back(std::isfinite(d) ? d : 0);
  }
  if (out.size() % 2) out.pop_back();
  return out;
}

void BoardDrawing::stroke(QPainter& p, const json& record, double W, double H) {
  std::vector<double> v = points(record);
  if (v.size() < 2) return;
  size_t n = v.size() / 2;
  auto pt = [&](size_t i) { return QPointF(v[2 * i] * W, v[2 * i + 1] * H); };
  float alpha = Dictionary::str(record, "t") == "hi" ? 0.36f : 1.0f;
  auto c = HexColor::rgba(Dictionary::str(record, "c", "#ff375f"), alpha);
  QColor colour = QColor::fromRgbF(c[0], c[1], c[2], c[3]);
  double lw = Dictionary::num(record, "w", 6) * H / 1080;
  if (!std::isfinite(lw) || lw < 0) lw = 6 * H / 1080;
  p.save();
  if (n == 1) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(pt(0), lw / 2, lw / 2);
  } else {
    QPainterPath path(pt(0));
    for (size_t i = 1; i + 1 < n; i++) {
      QPointF a = pt(i), b = pt(i + 1);
      path.quadTo(a, (a + b) / 2);
    }
    path.lineTo(pt(n - 1));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
  }
  p.restore();
}

void BoardDrawing::background(QPainter& p, const std::string& kind, double W, double H) {
  if (kind == "black") {
    p.fillRect(QRectF(0, 0, W, H), QColor(18, 19, 22));
    return;
  }
  p.fillRect(QRectF(0, 0, W, H), Qt::white);
  p.save();
  QColor pattern(30, 60, 110);
  pattern.setAlphaF(0.13f);
  double lw = std::max(H / 1080, 1.0), s = H / 18;
  p.setPen(QPen(pattern, lw, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  if (kind == "grid") {
    QPainterPath path;
    for (int k = 1; k * s < W; k++) {
      double x = std::round(k * s) + 0.5;
      path.moveTo(x, 0);
      path.lineTo(x, H);
    }
    for (int k = 1; k * s < H; k++) {
      double y = std::round(k * s) + 0.5;
      path.moveTo(0, y);
      path.lineTo(W, y);
    }
    p.drawPath(path);
  } else if (kind == "dots") {
    p.setPen(Qt::NoPen);
    p.setBrush(pattern);
    double r = 2.2 * H / 1080;
    for (int k = 1; k * s < W; k++)
      for (int j = 1; j * s < H; j++) p.drawEllipse(QPointF(k * s, j * s), r, r);
  } else if (kind == "lined") {
    QPainterPath path;
    for (int k = 2; k * s < H; k++) {
      double y = std::round(k * s) + 0.5;
      path.moveTo(0, y);
      path.lineTo(W, y);
    }
    p.drawPath(path);
    QColor margin(255, 55, 95);
    margin.setAlphaF(0.35f);
    p.setPen(QPen(margin, lw, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(0.08 * W, 0), QPointF(0.08 * W, H));
  }
  p.restore();
}
