#include "Studio/Thumbs/ThumbPlaceholder.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"

ThumbPlaceholder::ThumbPlaceholder(QWidget* parent) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void ThumbPlaceholder::set(const QString& t, const QString& n, const QString& s) {
  if (t == type && n == name && s == state) return;
  type = t, name = n, state = s;
  update();
}

std::string ThumbPlaceholder::symbolFor(const QString& t) {
  if (t == "camera" || t == "shot") return "video-off";
  if (t == "ndi" || t == "srt" || t == "rtmp" || t == "stream") return "signal";
  if (t == "guest" || t == "zoom" || t == "qelmeet") return "user-round";
  if (t == "screen") return "screen-share";
  return "image";
}

void ThumbPlaceholder::paint(QPainter& p) {
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  QLinearGradient g(0, 0, 0, H);
  g.setColorAt(0, QColor(29, 35, 51));
  g.setColorAt(1, QColor(16, 19, 27));
  p.fillRect(b, g);
  double k = std::clamp(W / 150, 0.75, 1.4);
  double icon = 18 * k;
  QFont nameFont = KitFont::system(11 * k, QFont::DemiBold), stateFont = KitFont::system(10 * k);
  double nameH = std::ceil(QFontMetricsF(nameFont).height()), stateH = std::ceil(QFontMetricsF(stateFont).height());
  double block = H < 40 ? icon : icon + 6 + nameH + 2 + stateH;
  double y = (H - block) / 2;
  QelIcon::draw(p, symbolFor(type), QRectF((W - icon) / 2, y, icon, icon), QColor(138, 147, 168));
  if (H < 40) return;
  y += icon + 6;
  auto line = [&](const QString& text, const QFont& font, QColor color, double top, double h) {
    p.setFont(font);
    p.setPen(color);
    QString cut = QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, W - 16));
    p.drawText(QRectF(8, top, W - 16, h), Qt::AlignHCenter | Qt::AlignTop, cut);
  };
  line(name, nameFont, QColor(201, 207, 220), y, nameH);
  line(state, stateFont, QColor(125, 134, 153), y + nameH + 2, stateH);
}
