#include "Kit/PlatformMark.h"

#include <QPainter>
#include <QPainterPath>
#include <map>

#include "Kit/DestCard.h"
#include "Kit/QelIcon.h"
#include "Kit/QelSVGPath.h"
#include "Kit/Theme.h"

namespace {
struct Mark {
  QColor (*colour)();
  const char* path;  // white, non-zero winding, in a 24-unit box
};

// Simple marks of our own: a play button in a rounded screen, a lower-case f, a speech box with
// two bars.
const std::map<std::string, Mark>& marks() {
  static const std::map<std::string, Mark> m = {
      {"youtube",
       {[] { return Theme::youtubeRed().now(); },
        "M5 5H19A3 3 0 0 1 22 8V16A3 3 0 0 1 19 19H5A3 3 0 0 1 2 16V8A3 3 0 0 1 5 5ZM10 9V15L15 12Z"}},
      {"facebook",
       {[] { return QColor(8, 102, 255); },
        "M13.5 21.5V14H16l.4-3H13.5V9.2c0-.9.3-1.5 1.6-1.5H16.6V5.1C16.3 5 15.4 5 14.4 5 12.2 5 10.5 6.3 10.5 8.9V11H8v3h2.5v7.5Z"}},
      {"twitch",
       {[] { return QColor(145, 70, 255); },
        "M5 3H20.5V14.5L16 19H12.5L10 21.5H7.5V19H3.5V7ZM6 5V16.5H9.5V18.5L11.5 16.5H15.5L18.5 13.5V5Z"
        "M11 7.5H12.5V12H11ZM15 7.5H16.5V12H15Z"}},
  };
  return m;
}

std::optional<Theme::Shadow> markShadow() { return Theme::Shadow{QColor(0, 0, 0, 64), 4, 2}; }
}  // namespace

PlatformMark::PlatformMark(std::string p, QWidget* parent) : FlatView(std::nullopt, 7, parent), platform(std::move(p)) {
  setShadow(markShadow);
  resize(30, 30);
}

QColor PlatformMark::tile(const std::string& key) {
  if (key == "zoom") return QColor(11, 92, 255);
  if (auto it = marks().find(key); it != marks().end()) return it->second.colour();
  return DestCard::platform(key).colour;
}

void PlatformMark::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b = bounds();
  p.fillPath(roundedPath(b, 7), tile(platform));
  const QPointF c = b.center();
  if (platform == "zoom") {
    QelIcon::draw(p, "phone", QRectF(c.x() - 9, c.y() - 9, 18, 18), Qt::white, 1.75);
  } else if (auto it = marks().find(platform); it != marks().end()) {
    QPainterPath logo;
    QelSVGPath::add(it->second.path, logo);
    logo.setFillRule(Qt::WindingFill);
    p.save();
    p.translate(c.x() - 10, c.y() - 10);
    p.scale(20.0 / 24, 20.0 / 24);
    p.fillPath(logo, Qt::white);
    p.restore();
  } else {
    QelIcon::drawSymbol(p, DestCard::platform(platform).icon, c, 14, Qt::white, 2.2);
  }
  p.setPen(QPen(QColor(255, 255, 255, 31), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 6.5));
}
