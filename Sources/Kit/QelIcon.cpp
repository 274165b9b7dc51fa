#include "Kit/QelIcon.h"

#include <QPainter>
#include <QRegularExpression>
#include <charconv>
#include <mutex>

#include "Kit/QelSVGPath.h"

namespace {
using Attrs = std::map<std::string, std::string>;

double num(const Attrs& a, const char* key) {
  auto it = a.find(key);
  if (it == a.end()) return 0;
  const std::string& s = it->second;
  double v = 0;
  const char* b = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  auto [end, ec] = std::from_chars(b, s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
  return v;
}

std::optional<QPainterPath> shape(const std::string& el, const Attrs& a) {
  QPainterPath path;
  if (el == "path") {
    if (auto it = a.find("d"); it != a.end()) QelSVGPath::add(it->second, path);
  } else if (el == "circle") {
    double r = num(a, "r");
    path.addEllipse(QRectF(num(a, "cx") - r, num(a, "cy") - r, 2 * r, 2 * r));
  } else if (el == "ellipse") {
    double rx = num(a, "rx"), ry = num(a, "ry");
    path.addEllipse(QRectF(num(a, "cx") - rx, num(a, "cy") - ry, 2 * rx, 2 * ry));
  } else if (el == "rect") {
    QRectF r(num(a, "x"), num(a, "y"), num(a, "width"), num(a, "height"));
    double cw = a.count("rx") ? num(a, "rx") : num(a, "ry");
    double ch = a.count("ry") ? num(a, "ry") : cw;
    if (cw > 0)
      path.addRoundedRect(r, std::min(cw, r.width() / 2), std::min(ch, r.height() / 2));
    else
      path.addRect(r);
  } else if (el == "line") {
    path.moveTo(num(a, "x1"), num(a, "y1"));
    path.lineTo(num(a, "x2"), num(a, "y2"));
  } else if (el == "polyline" || el == "polygon") {
    auto it = a.find("points");
    auto pts = QelSVGPath::numbers(it == a.end() ? std::string_view() : std::string_view(it->second));
    if (pts.size() >= 2) {
      path.moveTo(pts[0], pts[1]);
      for (size_t i = 2; i + 1 < pts.size(); i += 2) path.lineTo(pts[i], pts[i + 1]);
      if (el == "polygon") path.closeSubpath();
    }
  } else {
    return std::nullopt;
  }
  return path;
}

const std::map<std::string, std::string>& symbols() {
  static const std::map<std::string, std::string> m = {
      {"chevron.down", "chevron-down"}, {"chevron.up", "chevron-up"}, {"chevron.left", "chevron-left"},
      {"chevron.right", "chevron-right"}, {"checkmark", "check"}, {"xmark", "close"}, {"plus", "plus"},
      {"minus", "minus"}, {"gearshape", "settings"}, {"gear", "settings"}, {"trash", "trash"}, {"doc.on.doc", "copy"},
      {"mic.fill", "mic"}, {"mic", "mic"}, {"mic.slash", "mic-off"}, {"video.fill", "video"}, {"video", "video"},
      {"video.slash", "video-off"}, {"eye", "eye"}, {"eye.slash", "eye-off"}, {"lock.fill", "lock"}, {"lock", "lock"},
      {"play.fill", "play"}, {"pause.fill", "pause"}, {"stop.fill", "stop"}, {"record.circle", "record"},
      {"ellipsis", "more"}, {"magnifyingglass", "search"}, {"info.circle", "info"},
      {"exclamationmark.triangle", "alert"}, {"exclamationmark.triangle.fill", "alert"},
      {"questionmark.circle", "help-circle"}, {"arrow.clockwise", "refresh"}, {"square.and.arrow.up", "share"},
      {"folder", "folder"}, {"photo", "image"}, {"person", "user"}, {"person.fill", "user"}, {"person.2", "users"},
      {"globe", "globe"}, {"link", "link"}, {"clock", "clock"}, {"bolt.fill", "zap"}, {"sparkles", "sparkles"},
      {"music.note", "music"}, {"speaker.wave.2", "volume"}, {"headphones", "headphones"}, {"keyboard", "keyboard"},
      {"display", "screen"}, {"tv", "tv"}, {"camera", "camera"}, {"list.bullet", "list"}, {"square.grid.2x2", "grid"},
      {"slider.horizontal.3", "sliders"}, {"heart", "heart"}, {"flag", "flag"}, {"hand.raised", "hand"},
      {"envelope", "mail"}, {"book", "book"}, {"captions.bubble", "cc"}, {"pencil", "edit"}, {"laser.burst", "laser"}, {"arrow.uturn.backward", "restart"}, {"arrow.counterclockwise", "restart"},
      {"arrow.up.right.square", "external"}, {"icloud", "cloud"}, {"repeat", "repeat"}, {"shuffle", "shuffle"},
      {"backward.end.fill", "skip-back"}, {"forward.end.fill", "skip-forward"}, {"gobackward.10", "back10"},
      {"goforward.10", "fwd10"},
      {"antenna.radiowaves.left.and.right", "radio"}, {"waveform.path.ecg", "activity"}, {"power", "power"},
      {"cpu", "cpu"}, {"memorychip", "memory"}, {"internaldrive", "drive"}, {"film", "film"}, {"shield", "shield"},
      {"key", "key"}, {"gamecontroller", "gamepad"}, {"text.quote", "quote"}, {"textformat", "type"},
      {"timer", "timer"}, {"eyedropper", "eyedropper"}, {"calendar", "calendar"}, {"phone", "phone"},
      {"airplayvideo", "airplay"}, {"iphone", "smartphone"}, {"square.stack.3d.up", "layers"},
      {"rectangle.split.2x1", "columns"}, {"arrow.up", "up"}, {"bubble.left", "chat"},
      {"bubble.left.fill", "chat"}, {"play.rectangle.fill", "monitor-play"}, {"dot.radiowaves.left.and.right", "radio"},
      {"f.cursive", "letter-f"}, {"k.circle", "letter-k-circle"}};
  return m;
}
}  // namespace

namespace QelIcon {
std::vector<Part> parse(const std::string& markup) {
  static const QRegularExpression tagRe(QStringLiteral("<(/?)(\\w+)([^>]*)>"));
  static const QRegularExpression attrRe(QStringLiteral("([\\w-]+)=\"([^\"]*)\""));
  std::vector<Part> out;
  bool groupFill = false, groupStroke = true;
  auto tags = tagRe.globalMatch(QString::fromStdString(markup));
  while (tags.hasNext()) {
    auto m = tags.next();
    bool closing = !m.captured(1).isEmpty();
    std::string el = m.captured(2).toStdString();
    Attrs a;
    auto attrs = attrRe.globalMatch(m.captured(3));
    while (attrs.hasNext()) {
      auto am = attrs.next();
      a[am.captured(1).toStdString()] = am.captured(2).toStdString();
    }
    if (el == "g") {
      if (closing) {
        groupFill = false, groupStroke = true;
      } else {
        groupFill = a.count("fill") && a["fill"] == "currentColor";
        groupStroke = !a.count("stroke") || a["stroke"] != "none";
      }
      continue;
    }
    if (closing) continue;
    auto path = shape(el, a);
    if (!path) continue;
    bool fill = a.count("fill") ? a["fill"] == "currentColor" : groupFill;
    bool stroke = a.count("stroke") ? a["stroke"] != "none" : groupStroke;
    out.push_back({*path, fill, stroke});
  }
  return out;
}

const std::vector<Part>& parts(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, std::vector<Part>> cache;
  static const std::vector<Part> none;
  std::lock_guard guard(lock);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto it = table().find(name);
  if (it == table().end()) return none;
  return cache.emplace(name, parse(it->second)).first->second;
}

void draw(QPainter& p, const std::string& name, const QRectF& rect, const QColor& color, double stroke) {
  const auto& list = parts(name);
  if (list.empty()) return;
  double s = std::min(rect.width(), rect.height()) / 24;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(rect.center().x() - 12 * s, rect.center().y() - 12 * s);
  p.scale(s, s);
  QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  for (const auto& part : list) {
    if (part.fill) p.fillPath(part.path, color);
    if (part.stroke) p.strokePath(part.path, pen);
  }
  p.restore();
}

QImage image(const std::string& name, int side, const QColor& color, double stroke, double scale) {
  if (!table().count(name) || side <= 0) return {};
  QImage img(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(scale);
  img.fill(Qt::transparent);
  QPainter p(&img);
  draw(p, name, QRectF(0, 0, side, side), color, stroke);
  return img;
}

QImage tinted(const QImage& source, const QColor& color) {
  QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
  p.fillRect(out.rect(), color);
  return out;
}

std::string symbol(const std::string& name) {
  if (table().count(name)) return name;
  auto it = symbols().find(name);
  return it == symbols().end() || !table().count(it->second) ? std::string() : it->second;
}

void drawSymbol(QPainter& p, const std::string& name, QPointF centre, double size, const QColor& color, double stroke) {
  std::string icon = symbol(name);
  if (icon.empty()) return;
  draw(p, icon, QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), color, stroke);
}
}  // namespace QelIcon
