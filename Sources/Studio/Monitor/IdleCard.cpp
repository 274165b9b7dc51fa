#include "Studio/Monitor/IdleCard.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/QelIconButton.h"
#include "Kit/Theme.h"

namespace {
struct Blob {
  QColor color;
  double w, h;
  QPointF path[3];
};
const Blob* blobs() {
  static const Blob table[4] = {
      {Theme::acc().dark, 0.55, 0.70, {{0, 0}, {1, 0.4}, {0.4, 1}}},
      {QColor(0xB2, 0x6B, 0xFF), 0.50, 0.65, {{1, 1}, {0, 0.6}, {0.6, 0}}},
      {QColor(0x2D, 0xD4, 0xBF), 0.45, 0.60, {{0.5, 1}, {0.2, 0}, {1, 0.5}}},
      {QColor(0xF4, 0x72, 0xB6), 0.40, 0.55, {{1, 0}, {0.4, 1}, {0, 0.4}}},
  };
  return table;
}

// Along the three points: 0…1 out, then back (the auto-reversing drift), eased.
QPointF along(const QPointF (&pts)[3], double t) {
  double u = t < 0.5 ? t * 2 : (1 - t) * 2;  // there and back
  double seg = u < 0.5 ? u * 2 : (u - 0.5) * 2;
  seg = (1 - std::cos(seg * M_PI)) / 2;
  const QPointF& a = u < 0.5 ? pts[0] : pts[1];
  const QPointF& b = u < 0.5 ? pts[1] : pts[2];
  return a + (b - a) * seg;
}
}  // namespace

IdleCard::IdleCard(QWidget* parent) : FlatView(std::nullopt, 6, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  driftAnim_.setStartValue(0.0);
  driftAnim_.setEndValue(1.0);
  driftAnim_.setDuration(52000);
  driftAnim_.setLoopCount(-1);
  connect(&driftAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    drift_ = v.toDouble();
    update();
  });
  breatheAnim_.setKeyValueAt(0, 0.55);
  breatheAnim_.setKeyValueAt(0.5, 1.0);
  breatheAnim_.setKeyValueAt(1, 0.55);
  breatheAnim_.setDuration(7000);
  breatheAnim_.setEasingCurve(QEasingCurve::InOutSine);
  breatheAnim_.setLoopCount(-1);
  connect(&breatheAnim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { breathe_ = v.toDouble(); });
}

void IdleCard::setSub(const QString& sub) {
  if (sub == sub_) return;
  sub_ = sub;
  update();
}

void IdleCard::setVw(double vw) {
  if (!std::isfinite(vw) || vw == vw_) return;
  vw_ = vw;
  update();
}

double IdleCard::titleSize() const { return std::clamp(vw_ * 0.026, 20.0, 34.0); }
double IdleCard::hintSize() const { return std::clamp(vw_ * 0.011, 11.0, 15.0); }

void IdleCard::showEvent(QShowEvent* event) {
  FlatView::showEvent(event);
  driftAnim_.start();
  breatheAnim_.start();
}

void IdleCard::hideEvent(QHideEvent* event) {
  FlatView::hideEvent(event);
  driftAnim_.stop();
  breatheAnim_.stop();
}

void IdleCard::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  p.setClipPath(roundedPath(b, 6));
  p.fillRect(b, QColor(0x05, 0x07, 0x0B));
  // The glows, seen through a grid of dots.
  QImage glows(int(std::ceil(W)), int(std::ceil(H)), QImage::Format_ARGB32_Premultiplied);
  glows.fill(Qt::transparent);
  {
    QPainter g(&glows);
    for (int i = 0; i < 4; ++i) {
      const Blob& blob = blobs()[i];
      double bw = blob.w * W, bh = blob.h * H;
      QPointF at = along(blob.path, drift_);
      QPointF c(at.x() * (W - bw) + bw / 2, at.y() * (H - bh) + bh / 2);
      QRadialGradient rg(c, bw / 2);
      QColor in = blob.color, out = blob.color;
      out.setAlpha(0);
      rg.setColorAt(0, in);
      rg.setColorAt(1, out);
      g.save();
      g.translate(c);
      g.scale(1, bh / std::max(bw, 1.0));
      g.translate(-c);
      g.fillRect(QRectF(c.x() - bw / 2, c.y() - bw / 2, bw, bw), rg);
      g.restore();
    }
    g.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QImage mask(glows.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::black);
    for (double y = 5; y < H; y += 10)
      for (double x = 5; x < W; x += 10) m.drawEllipse(QPointF(x, y), 0.85, 0.85);
    m.end();
    g.drawImage(0, 0, mask);
  }
  p.setOpacity(breathe_);
  p.drawImage(QPointF(0, 0), glows);
  p.setOpacity(1);
  double ts = titleSize(), ss = hintSize();
  double lt = std::ceil(ts * 1.25), ls = std::ceil(ss * 1.3), top = (H - (68 + lt + 8 + ls)) / 2;
  p.drawImage(QRectF((W - 54) / 2, top, 54, 54), BrandIcon::image());
  QFont title = KitFont::spaced(KitFont::system(ts, QFont::Black), -0.02 * ts);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(8, top + 68, W - 16, lt), Qt::AlignCenter, "Live Output");
  p.setFont(KitFont::system(ss));
  p.setPen(QColor(0xE6, 0xEC, 0xF8, 166));
  p.drawText(QRectF(8, top + 68 + lt + 8, W - 16, ls), Qt::AlignCenter, sub_);
}
