// The working values and shared drawing operations of the lower-third designs.
#include "Graphics/LowerThirds/LTPen.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"

namespace {
constexpr const char* kSans = "system-ui, \"SF Pro Display\", \"Helvetica Neue\", Arial, sans-serif";
constexpr const char* kSerif = "Georgia, \"Times New Roman\", serif";
constexpr const char* kEllipsis = "\u2026";

std::string lower(const std::string& text) { return QString::fromStdString(text).toLower().toStdString(); }

double clamp01(double v) { return std::isnan(v) ? 1 : std::clamp(v, 0.0, 1.0); }
}  // namespace

std::string LTPen::upper(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

bool LTPen::lineOf(const std::string& text, const std::string& line) {
  if (text.empty() || line.empty()) return false;
  std::string t = text;
  std::string_view ell(kEllipsis);
  if (t.size() >= ell.size() && t.compare(t.size() - ell.size(), ell.size(), ell) == 0) t.resize(t.size() - ell.size());
  std::string lt = lower(t);
  if (Text::length(lt) < 2) return false;
  return lower(line).rfind(lt, 0) == 0;
}

LTPen::LTPen(GCanvas& canvas, const json& spec, double x, double y, double s, double w) : c(canvas), x(x), y(y), s(s) {
  double scale = Dictionary::num(spec, "scale", 0);
  if (scale > 0 && std::isfinite(scale)) this->s = s * scale;
  R = std::max(w - 60 * this->s, 80 * this->s);
  name = Dictionary::str(spec, "name");
  if (Dictionary::boolean(spec, "caps")) name = upper(name);
  title = Dictionary::str(spec, "title");
  tag = Dictionary::str(spec, "tag");
  accent = Dictionary::str(spec, "color");
  if (accent.empty()) accent = "#2f6bff";
  bg = Dictionary::str(spec, "bgColor");
  nameColor = Dictionary::str(spec, "nameColor");
  titleColor = Dictionary::str(spec, "titleColor");
  std::string family = Dictionary::str(spec, "font");
  sans = family.empty() ? kSans : "\"" + family + "\", " + kSans;
  serif = family.empty() ? kSerif : sans;
  entryAlpha = clamp01(c.state().alpha);
  shapeAlpha = entryAlpha;
  auto op = spec.find("bgOpacity");
  if (op != spec.end() && !op->is_null()) {
    double o = Dictionary::num(spec, "bgOpacity", 1);
    if (o < 1) shapeAlpha = clamp01(entryAlpha * std::max(o, 0.0));
  }
}

GFont LTPen::sansFont(double weight, double size) const { return GFonts::css(weight, size, sans); }
GFont LTPen::serifFont(double weight, double size, bool italic) const { return GFonts::css(weight, size, serif, italic); }

double LTPen::W(const std::string& text, const GFont& font) {
  c.font(font);
  return text.empty() ? 0 : c.measure(text);
}

std::string LTPen::fit(const std::string& text, const GFont& font, double width) {
  if (text.empty()) return text;
  return c.fitText(text, font, width);
}

void LTPen::txt(const std::string& text, const GFont& font, const std::string& colour, double tx, double ty) {
  if (text.empty()) return;
  double before = c.state().alpha;
  c.globalAlpha(entryAlpha);
  c.font(font);
  std::string fill = colour;
  if (!nameColor.empty() && lineOf(text, name)) fill = nameColor;
  else if (!titleColor.empty() && lineOf(text, title)) fill = titleColor;
  c.fillStyle(fill);
  c.drawText(text, tx, ty, std::nullopt, false);
  c.globalAlpha(before);
}

void LTPen::rect(const GPaint& paint, double rx, double ry, double w, double h) {
  c.fillStyle(paint);
  c.fillRect(rx, ry, w, h);
}

void LTPen::rr(double rx, double ry, double w, double h, double r) {
  c.beginPath();
  c.roundRect(rx, ry, w, h, std::max(r, 0.0));
}

void LTPen::fillRR(const GPaint& paint, double rx, double ry, double w, double h, double r) {
  rr(rx, ry, w, h, r);
  c.fillStyle(paint);
  c.fill();
}

void LTPen::disc(const std::string& colour, double cx, double cy, double r) {
  c.beginPath();
  c.arc(cx, cy, r, 0, 2 * M_PI);
  c.fillStyle(colour);
  c.fill();
}

void LTPen::para(const std::string& colour, double px, double py, double w, double h, double k) {
  c.beginPath();
  c.moveTo(px + k, py);
  c.lineTo(px + w + k, py);
  c.lineTo(px + w, py + h);
  c.lineTo(px, py + h);
  c.closePath();
  c.fillStyle(colour);
  c.fill();
}
