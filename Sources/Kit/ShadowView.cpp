#include "Kit/ShadowView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"

namespace {
// A box blur run three times in each direction approximates a Gaussian closely enough.
void blurAlpha(QImage& img, int radius) {
  if (radius < 1) return;
  const int w = img.width(), h = img.height();
  std::vector<int> line(std::max(w, h));
  auto pass = [&](bool horizontal) {
    const int n = horizontal ? w : h, m = horizontal ? h : w;
    for (int j = 0; j < m; ++j) {
      auto at = [&](int i) -> uchar& {
        return horizontal ? img.scanLine(j)[i * 4 + 3] : img.scanLine(i)[j * 4 + 3];
      };
      for (int i = 0; i < n; ++i) line[i] = at(i);
      int sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, n - 1)];
      for (int i = 0; i < n; ++i) {
        at(i) = uchar(sum / (2 * radius + 1));
        sum += line[std::min(i + radius + 1, n - 1)] - line[std::max(i - radius, 0)];
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(true);
    pass(false);
  }
}
}  // namespace

ShadowView::ShadowView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void ShadowView::follow(const QRect& frame, double corner, const Theme::Shadow& shadow) {
  int grow = int(std::ceil(shadow.blur)) + 2;
  setGeometry(frame.adjusted(-grow, -grow, grow, grow).translated(0, int(std::lround(shadow.dy))));
  if (frame.size() == size_ && corner == corner_ && shadow == shadow_) return;
  size_ = frame.size();
  corner_ = corner;
  shadow_ = shadow;
  picture_ = QImage(size(), QImage::Format_ARGB32);
  picture_.fill(Qt::transparent);
  {
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedPath(QRectF(grow, grow, size_.width(), size_.height()), corner), QColor(0, 0, 0, 255));
  }
  // The layer shadow's radius is half the blur; three box passes of r ≈ sigma.
  blurAlpha(picture_, int(std::lround(shadow.blur * 0.5)));
  QColor c = shadow.color;
  for (int y = 0; y < picture_.height(); ++y) {
    auto* px = reinterpret_cast<QRgb*>(picture_.scanLine(y));
    for (int x = 0; x < picture_.width(); ++x) px[x] = qRgba(c.red(), c.green(), c.blue(), int(qAlpha(px[x]) * c.alphaF()));
  }
  picture_ = picture_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ++renders_;
  update();
}

void ShadowView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (opacity) p.setOpacity(opacity());
  p.drawImage(0, 0, picture_);
}
