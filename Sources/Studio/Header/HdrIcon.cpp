#include "Studio/Header/HdrIcon.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

#include "Kit/QelIcon.h"

namespace HdrIcon {
namespace {
// "18.0", "13.5": the size as the cache key and the document print it.
std::string sizeText(double size) {
  QString t = QString::number(size, 'g', 12);
  if (!t.contains('.') && !t.contains('e')) t += ".0";
  return t.toStdString();
}
}  // namespace

const std::map<std::string, std::string>& paths() {
  // The header draws its own 31 names; the drawings are the kit's line icons of the same names.
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> picked;
    for (const char* name : {"radio", "disc", "refresh", "flag", "video", "tv", "cast", "airplay", "music", "sliders", "cc",
                             "presentation", "lyrics", "book", "heart", "type", "keyboard", "layers", "play", "stop", "list",
                             "settings", "link", "focus", "chevron", "chevron-left", "chevron-right", "up", "activity", "chat",
                             "camera"}) {
      // The header's chevron opens a menu: it points down.
      auto it = QelIcon::table().find(std::string(name) == "chevron" ? "chevron-down" : name);
      if (it != QelIcon::table().end()) picked[name] = it->second;
    }
    return picked;
  }();
  return table;
}

bool has(const std::string& name) { return paths().count(name) > 0; }

std::string document(const std::string& fragment, double size) {
  std::string s = sizeText(size);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + s + R"(" height=")" + s +
         R"(" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.75" stroke-linecap="round" stroke-linejoin="round">)" +
         fragment + "</svg>";
}

std::optional<QImage> image(const std::string& name, double size, double scale) {
  static std::map<std::string, QImage> cache;
  if (!(size > 0) || !std::isfinite(size) || !(scale > 0) || !std::isfinite(scale)) return std::nullopt;
  std::string key = name + "|" + sizeText(size) + "@" + sizeText(scale);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto found = paths().find(name);
  if (found == paths().end()) return std::nullopt;
  QSvgRenderer renderer(QByteArray::fromStdString(document(found->second, size)));
  if (!renderer.isValid()) return std::nullopt;
  int px = std::max(1, int(std::ceil(size * scale)));
  QImage picture(px, px, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, px, px));
  p.end();
  picture.setDevicePixelRatio(scale);
  cache[key] = picture;
  return picture;
}

std::optional<QImage> tinted(const std::string& name, double size, const QColor& color, double scale) {
  auto black = image(name, size, scale);
  if (!black) return std::nullopt;
  QImage out = *black;
  QPainter p(&out);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(out.rect(), color);
  return out;
}

void draw(QPainter& p, const std::string& name, const QRectF& r, const QColor& color) {
  double scale = p.device()->devicePixelRatioF() * std::max(p.transform().m11(), 0.01);
  if (auto icon = tinted(name, r.width(), color, scale)) p.drawImage(r, *icon);
}
}  // namespace HdrIcon
