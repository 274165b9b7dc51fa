#include "Engine/Cards/CamOffPainter.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Engine/Cards/CardSize.h"
#include "Engine/Looks/ImageBlur.h"
#include "Engine/Looks/LookColor.h"
#include "Helpers/Text.h"

namespace CamOffPainter {
namespace {
QColor color(const std::string& text) {
  auto c = LookColor::hex(text);
  return QColor::fromRgbF(c[0], c[1], c[2], 1.0);
}

// Dimmed (x 0.55) and slightly more saturated (x 1.25) copy of a small picture.
QImage dimmed(const QImage& in) {
  QImage out = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      int a = qAlpha(row[x]);
      double r = qRed(row[x]) * 0.55, g = qGreen(row[x]) * 0.55, b = qBlue(row[x]) * 0.55;
      double l = 0.2125 * r + 0.7154 * g + 0.0721 * b;
      auto ch = [&](double v) { return std::clamp(int(std::lround(l + 1.25 * (v - l))), 0, a); };
      row[x] = qRgba(ch(r), ch(g), ch(b), a);
    }
  }
  return out;
}

void photoBackground(QPainter& p, const QImage& pic, int w, int h) {
  int sw = std::max(16, w / 6), sh = std::max(9, h / 6);
  QImage small(sw, sh, QImage::Format_ARGB32_Premultiplied);
  small.fill(Qt::transparent);
  {
    QPainter sp(&small);
    sp.setRenderHint(QPainter::SmoothPixmapTransform);
    double scale = 1.25 * std::max(double(sw) / pic.width(), double(sh) / pic.height());
    QSizeF size(pic.width() * scale, pic.height() * scale);
    sp.drawImage(QRectF(QPointF((sw - size.width()) / 2, (sh - size.height()) / 2), size), pic);
  }
  QImage blurred = dimmed(ImageBlur::gaussian(small, std::max(2.0, std::round(sw / 40.0))));
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  cover(p, blurred, QRectF(0, 0, w, h));
  p.restore();
}

void portrait(QPainter& p, const QImage& pic, int w, int h) {
  double R = 0.24 * std::min(w, h);
  QRectF disc(w / 2.0 - R, h / 2.0 - R, 2 * R, 2 * R);
  p.save();
  QPainterPath clip;
  clip.addEllipse(disc);
  p.setClipPath(clip);
  cover(p, pic, disc);
  p.restore();
  QColor ring(255, 255, 255);
  ring.setAlphaF(0.14);
  p.setPen(QPen(ring, std::max(2.0, 0.03 * R)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(disc);
}

void initialDisc(QPainter& p, const CamOffCard& card, int w, int h) {
  double r = 0.17 * std::min(w, h);
  QPointF c(w / 2.0, h / 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(color(card.color));
  p.drawEllipse(c, r, r);
  QFont font;
  font.setBold(true);
  font.setPixelSize(std::max(1, int(std::lround(1.05 * r))));
  QFontMetricsF fm(font);
  QString letter = initial(card.name);
  p.setFont(font);
  p.setPen(color("#14161c"));
  double x = c.x() - fm.horizontalAdvance(letter) / 2;
  double baseline = c.y() + 0.04 * r + (fm.ascent() - fm.descent()) / 2;
  p.drawText(QPointF(x, baseline), letter);
}
}  // namespace

QString initial(const std::string& name) {
  size_t b = name.find_first_not_of(" \t"), e = name.find_last_not_of(" \t");
  if (b == std::string::npos) return "?";
  std::string first = Text::cut(Text::repairUtf8(name.substr(b, e - b + 1)), 1);
  return first.empty() ? QString("?") : QString::fromStdString(first).toUpper();
}

void cover(QPainter& p, const QImage& picture, const QRectF& rect) {
  if (picture.isNull() || picture.width() < 1 || picture.height() < 1) return;
  double scale = std::max(rect.width() / picture.width(), rect.height() / picture.height());
  QSizeF size(picture.width() * scale, picture.height() * scale);
  p.drawImage(QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size), picture);
}

QImage paint(const CamOffCard& card, int w, int h, const QImage* picture) {
  QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  out.fill(color("#161a23"));
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  bool hasPic = picture && !picture->isNull();
  if (hasPic && card.style == "fill") {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(QRectF(0, 0, w, h));
    cover(p, *picture, QRectF(0, 0, w, h));
  } else if (hasPic && (card.style == "photo" || card.style == "photoPlain")) {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (card.style == "photo") photoBackground(p, *picture, w, h);
    portrait(p, *picture, w, h);
  } else {
    initialDisc(p, card, w, h);
  }
  return out;
}

QImage testImage(const CamOffCard& card) {
  CardSize size = CardSize::of(1, 1, 1920, 1080);
  QImage pic;
  if (card.image && card.style != "initial") {
    QImageReader reader(QString::fromStdString(*card.image));
    reader.setAutoTransform(true);
    pic = reader.read();  // unreadable: the initial disc, as on air
  }
  return paint(card, size.w, size.h, pic.isNull() ? nullptr : &pic);
}
}  // namespace CamOffPainter
