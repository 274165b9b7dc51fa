#include "Engine/Looks/DeviceFrame.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Looks/ImageBlur.h"

namespace DeviceFrame {
namespace {
struct Geo {
  double s, c, cx, cy, m, t, o, r;
  bool portrait;
  QRectF screen, inner, outer;
};

Geo geometry(const std::string& kind, double w, double h) {
  Geo g{};
  g.s = std::min(w, h);
  g.portrait = h >= w;
  g.c = kind == "call" ? 0.085 * g.s : 0;
  g.cx = g.portrait ? 0 : g.c;
  g.cy = g.portrait ? g.c : 0;
  g.m = 0.21 * g.s;
  g.t = 0.022 * g.s;
  g.o = 0.012 * g.s;
  g.r = bodyRadius(kind, g.s);
  g.screen = QRectF(g.m + g.cx, g.m + g.cy, w, h);
  double e = 0.028 * g.s;
  g.inner = g.screen.adjusted(-e - g.cx, -e - g.cy, e + g.cx, e + g.cy);
  double f = 0.022 * g.s;
  g.outer = g.inner.adjusted(-f, -f, f, f);
  return g;
}

QPainterPath rounded(const QRectF& r, double radius) {
  double rad = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
  QPainterPath path;
  path.addRoundedRect(r, rad, rad);
  return path;
}

QColor rgb(double r, double g, double b, double a = 1) { return QColor::fromRgbF(r, g, b, a); }

// The metal runs across the device's width, whatever shape it fills.
QLinearGradient metal(const std::string& kind, const QRectF& shape, bool portrait) {
  QLinearGradient grad = portrait ? QLinearGradient(shape.left(), shape.center().y(), shape.right(), shape.center().y())
                                  : QLinearGradient(shape.center().x(), shape.top(), shape.center().x(), shape.bottom());
  static const double iphone[5][3] = {
      {0.13, 0.135, 0.145}, {0.27, 0.28, 0.30}, {0.17, 0.175, 0.185}, {0.11, 0.115, 0.125}, {0.22, 0.23, 0.245}};
  static const double other[5][3] = {
      {0.16, 0.165, 0.175}, {0.31, 0.32, 0.34}, {0.20, 0.205, 0.215}, {0.14, 0.145, 0.155}, {0.26, 0.27, 0.285}};
  static const double at[5] = {0, 0.18, 0.5, 0.82, 1};
  const auto& stops = kind == "iphone" ? iphone : other;
  for (int i = 0; i < 5; ++i) grad.setColorAt(at[i], rgb(stops[i][0], stops[i][1], stops[i][2]));
  return grad;
}

std::vector<QRectF> buttons(const std::string& kind, const Geo& g) {
  double X = g.outer.x(), Y = g.outer.y(), W = g.outer.width(), H = g.outer.height(), t = g.t, o = g.o;
  std::vector<QRectF> out;
  auto right = [&](double at, double len) { out.emplace_back(X + W - t, Y + at * H, t + o, len * H); };
  auto left = [&](double at, double len) { out.emplace_back(X - o, Y + at * H, t + o, len * H); };
  auto top = [&](double at, double len) { out.emplace_back(X + at * W, Y - o, len * W, t + o); };
  auto bottom = [&](double at, double len) { out.emplace_back(X + at * W, Y + H - t, len * W, t + o); };
  if (kind == "call") {
    if (g.portrait) right(0.24, 0.12), right(0.39, 0.07);
    else top(0.24, 0.12), top(0.39, 0.07);
  } else if (kind == "iphone") {
    if (g.portrait) left(0.22, 0.05), left(0.30, 0.09), left(0.42, 0.09), right(0.33, 0.14);
    else bottom(0.22, 0.05), bottom(0.30, 0.09), bottom(0.42, 0.09), top(0.33, 0.14);
  } else {
    if (g.portrait) right(0.22, 0.15), right(0.41, 0.08);
    else top(0.22, 0.15), top(0.41, 0.08);
  }
  return out;
}

// Soft shadow of the body: the silhouette moved down and blurred. The blur runs on a reduced
// copy (a few pixels of sigma), so a large frame costs no more than a small one.
void shadow(QPainter& p, const Geo& g) {
  if (!p.device()) return;
  QSize full(p.device()->width(), p.device()->height());
  double sigma = 0.06 * g.s;
  double f = sigma > 4 ? 4 / sigma : 1.0;
  QSize small(std::max(1, int(std::ceil(full.width() * f))), std::max(1, int(std::ceil(full.height() * f))));
  QImage sil(small, QImage::Format_ARGB32_Premultiplied);
  sil.fill(Qt::transparent);
  {
    QPainter sp(&sil);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.scale(f, f);
    sp.fillPath(rounded(g.outer.translated(0, 0.035 * g.s), g.r), rgb(0, 0, 0, 0.55));
  }
  QImage soft = ImageBlur::gaussian(sil, sigma * f);
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(0, 0, small.width() / f, small.height() / f), soft);
  p.restore();
}

void camera(QPainter& p, const std::string& kind, const Geo& g) {
  double s = g.s;
  const QRectF& S = g.screen;
  p.setPen(Qt::NoPen);
  if (kind == "iphone") {
    double len = 0.3 * s, th = 0.088 * s;
    QRectF pill = g.portrait ? QRectF(S.center().x() - 0.15 * s, S.top() + 0.035 * s, len, th)
                             : QRectF(S.left() + 0.035 * s, S.center().y() - 0.15 * s, th, len);
    p.fillPath(rounded(pill, 0.044 * s), Qt::black);
    double d = 0.36 * th;
    QPointF at = g.portrait ? QPointF(pill.right() - 0.85 * th, pill.center().y() - 0.18 * th)
                            : QPointF(pill.center().x() - 0.18 * th, pill.bottom() - 0.85 * th);
    p.setBrush(rgb(0.08, 0.1, 0.16));
    p.drawEllipse(QRectF(at, QSizeF(d, d)));
  } else if (kind == "call") {
    QPointF c = g.portrait ? QPointF(S.center().x(), (g.inner.top() + S.top()) / 2)
                           : QPointF((g.inner.left() + S.left()) / 2, S.center().y());
    QSizeF bar = g.portrait ? QSizeF(0.17 * s, 0.017 * s) : QSizeF(0.017 * s, 0.17 * s);
    p.fillPath(rounded(QRectF(c - QPointF(bar.width() / 2, bar.height() / 2), bar), 0.0085 * s), rgb(0.16, 0.17, 0.19));
    double L = 0.034 * s, off = 0.085 * s + 1.3 * L;
    QPointF lc = g.portrait ? c + QPointF(off, 0) : c - QPointF(0, off);
    QRectF lens(lc - QPointF(L / 2, L / 2), QSizeF(L, L));
    p.setBrush(rgb(0.05, 0.06, 0.08));
    p.drawEllipse(lens);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0.22, 0.24, 0.30, 0.9), std::max(1.0, 0.1 * L)));
    p.drawEllipse(lens.adjusted(0.16 * L, 0.16 * L, -0.16 * L, -0.16 * L));
  } else {
    double d = 0.046 * s;
    QPointF at = g.portrait ? QPointF(S.center().x() - d / 2, S.top() + 0.03 * s)
                            : QPointF(S.left() + 0.03 * s, S.center().y() - d / 2);
    QRectF hole(at, QSizeF(d, d));
    p.setBrush(Qt::black);
    p.drawEllipse(hole);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgb(0.22, 0.24, 0.30, 0.9), std::max(1.0, 0.08 * d)));
    p.drawEllipse(hole.adjusted(0.18 * d, 0.18 * d, -0.18 * d, -0.18 * d));
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0.35, 0.42, 0.60, 0.55));
    p.drawEllipse(QRectF(hole.center() + QPointF(-0.12 * d, -0.16 * d), QSizeF(0.14 * d, 0.14 * d)));
  }
}
}  // namespace

double bodyRadius(const std::string& kind, double shortSide) {
  if (kind == "call") return 0.19 * shortSide;
  return 0.05 * shortSide + screenRadius(kind, shortSide);
}

double screenRadius(const std::string& kind, double s) {
  if (kind == "iphone") return 0.13 * s;
  if (kind == "call") return 0.05 * s;
  return 0.085 * s;
}

Body body(const std::string& kind, double x, double y, double w, double h) {
  double s = std::min(w, h), b = 0.05 * s, c = kind == "call" ? 0.085 * s : 0;
  double r = bodyRadius(kind, s);
  if (h >= w) return {x - b, y - b - c, w + 2 * b, h + 2 * b + 2 * c, r};
  return {x - b - c, y - b, w + 2 * b + 2 * c, h + 2 * b, r};
}

QRectF canvas(const std::string& kind, double w, double h) {
  Geo g = geometry(kind, w, h);
  return QRectF(0, 0, w + 2 * g.m + 2 * g.cx, h + 2 * g.m + 2 * g.cy);
}

QRectF screenIn(const std::string& kind, double w, double h) { return geometry(kind, w, h).screen; }

void paint(QPainter& p, const std::string& kind, double w, double h) {
  Geo g = geometry(kind, w, h);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  shadow(p, g);
  p.fillPath(rounded(g.outer, g.r), rgb(0.1, 0.1, 0.11));
  for (const QRectF& b : buttons(kind, g)) p.fillPath(rounded(b, 0.45 * g.t), metal(kind, b, g.portrait));
  p.fillPath(rounded(g.outer, g.r), metal(kind, g.outer, g.portrait));
  p.strokePath(rounded(g.outer.adjusted(0.5, 0.5, -0.5, -0.5), g.r),
               QPen(rgb(1, 1, 1, 0.14), std::max(1.0, 0.003 * g.s)));
  p.fillPath(rounded(g.inner, g.r - g.t), rgb(0.02, 0.02, 0.025));
  double gi = 0.004 * g.s;
  p.strokePath(rounded(g.inner.adjusted(gi, gi, -gi, -gi), g.r - g.t),
               QPen(rgb(1, 1, 1, 0.06), std::max(1.0, 0.004 * g.s)));
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.fillPath(rounded(g.screen, screenRadius(kind, g.s)), Qt::black);
  p.restore();
  camera(p, kind, g);
  p.restore();
}

QImage picture(const std::string& kind, double w, double h) {
  QRectF c = canvas(kind, w, h);
  int cw = int(std::ceil(c.width())), ch = int(std::ceil(c.height()));
  if (!(w > 0) || !(h > 0) || cw < 2 || ch < 2 || cw > 16384 || ch > 16384) return {};
  QImage out(cw, ch, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  paint(p, kind, w, h);
  return out;
}
}  // namespace DeviceFrame
