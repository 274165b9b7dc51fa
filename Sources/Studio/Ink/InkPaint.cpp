#include "Studio/Ink/InkPaint.h"

#include <QPainterPath>
#include <algorithm>

#include "Engine/HexColor.h"

namespace {
QColor colour(const std::string& css, double alpha) {
  auto c = HexColor::rgba(css, 1);
  return QColor::fromRgbF(c[0], c[1], c[2], float(std::clamp(alpha, 0.0, 1.0)));
}

QPainterPath smooth(const std::vector<double>& pts, double W, double H) {
  auto at = [&](size_t i) { return QPointF(pts[2 * i] * W, pts[2 * i + 1] * H); };
  size_t n = pts.size() / 2;
  QPainterPath path(at(0));
  for (size_t k = 1; k + 1 < n; ++k) path.quadTo(at(k), (at(k) + at(k + 1)) / 2);
  path.lineTo(at(n - 1));
  return path;
}

// A soft glow under a laser segment or head: a few wider, fainter passes of the colour.
void glow(QPainter& p, const QPainterPath& path, QColor c, double width, double blur) {
  for (int i = 3; i >= 1; --i) {
    QColor g = c;
    g.setAlphaF(c.alphaF() * 0.12f);
    p.strokePath(path, QPen(g, width + blur * i / 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
}
}  // namespace

namespace InkPaint {
double opacity(const InkStroke& s, double fadeMs, double nowMs) {
  if (fadeMs <= 0 || !s.end) return 1;
  return std::clamp(1 - (nowMs - *s.end - fadeMs) / 500, 0.0, 1.0);
}

void paint(QPainter& p, double W, double H, const std::vector<InkStrokePtr>& live, const std::vector<LaserPoint>& laser, bool laserHeld,
           double fadeMs, double nowMs) {
  p.setRenderHint(QPainter::Antialiasing);
  for (const auto& s : live) {
    double a = opacity(*s, fadeMs, nowMs);
    if (s->p.size() < 2 || a <= 0.001) continue;
    QColor c = colour(s->c, a * (s->t == "hi" ? 0.36 : 1));
    double lw = s->w * H / 1080;
    p.save();
    if (s->p.size() == 2) {
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawEllipse(QPointF(s->p[0] * W, s->p[1] * H), lw / 2, lw / 2);
    } else {
      p.strokePath(smooth(s->p, W, H), QPen(c, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.restore();
  }
  if (laser.empty()) return;
  p.save();
  for (size_t i = 1; i < laser.size(); ++i) {
    const LaserPoint& q = laser[i];
    double age = (nowMs - q.t) / 900;
    QPainterPath seg(QPointF(laser[i - 1].x * W, laser[i - 1].y * H));
    seg.lineTo(q.x * W, q.y * H);
    double lw = (1 - 0.6 * age) * q.w * H / 1080;
    glow(p, seg, colour(q.c, 1), lw, 16 * H / 1080);
    p.strokePath(seg, QPen(colour(q.c, std::max(1 - age, 0.0) * 0.8), lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  const LaserPoint& head = laser.back();
  if (laserHeld && nowMs - head.t < 900) {
    double r = head.w * 0.7 * H / 1080;
    QPainterPath dot;
    dot.addEllipse(QPointF(head.x * W, head.y * H), r, r);
    glow(p, dot, colour(head.c, 1), 0, 22 * H / 1080);
    p.fillPath(dot, Qt::white);
  }
  p.restore();
}
}  // namespace InkPaint
