#include "Studio/Sheets/PictureLook.h"

#include <cmath>

#include "Engine/Sources/CameraResolution.h"
#include "Model/JSONNumber.h"

namespace {
Source* find(Studio& studio, const std::string& id) {
  for (auto& s : studio.sources)
    if (s.id == id) return &s;
  return nullptr;
}

bool ownLook(const Source& s) { return s.type != "shot" || s.raw.value("lookOwn", json()) == json(true); }
}  // namespace

namespace PictureLook {
const std::vector<Row>& rows() {
  static const std::vector<Row> list{
      {"Light", "Exposure", "e", -50, 50},       {"Light", "Brightness", "b", -50, 50}, {"Light", "Contrast", "c", -50, 50},
      {"Colour", "White balance", "w", -50, 50}, {"Colour", "Tint", "t", -50, 50},      {"Colour", "Saturation", "s", -50, 50},
      {"Detail", "Sharpness", "sh", 0, 100},
  };
  return list;
}

QString valueText(const std::string& key, double value) {
  long n = std::isfinite(value) ? long(std::trunc(value)) : 0;
  if (key == "w") return n == 0 ? "Neutral" : n < 0 ? QString("Cooler %1").arg(-n) : QString("Warmer %1").arg(n);
  if (key == "t") return n == 0 ? "Neutral" : n < 0 ? QString("Magenta %1").arg(-n) : QString("Green %1").arg(n);
  if (key == "sh") return n == 0 ? "Off" : QString::number(n);
  return n > 0 ? QString("+%1").arg(n) : QString::number(n);
}

json shown(const Studio& studio, const std::string& id) {
  const Source* s = studio.source(id);
  if (!s) return json::object();
  if (!ownLook(*s)) {
    json of = s->raw.value("of", json());
    if (const Source* cam = of.is_string() ? studio.source(of.get<std::string>()) : nullptr) return cam->look;
  }
  return s->look.is_object() ? s->look : json::object();
}

void set(Studio& studio, const std::string& id, const std::string& key, double value) {
  Source* s = find(studio, id);
  if (!s || !std::isfinite(value)) return;
  if (!ownLook(*s)) s->look = shown(studio, id);
  if (!s->raw.is_object()) s->raw = json::object();
  s->raw["lookOwn"] = true;
  if (!s->look.is_object()) s->look = json::object();
  if (value == 0) s->look.erase(key);
  else s->look[key] = jsonNumber(value);
}

void reset(Studio& studio, const std::string& id) {
  Source* s = find(studio, id);
  if (!s) return;
  s->look = json::object();
  if (!s->raw.is_object()) s->raw = json::object();
  s->raw["lookOwn"] = true;
}
}  // namespace PictureLook

namespace PictureLook {
std::vector<std::string> copyTargets(const Studio& studio, const std::string& id) {
  const Source* s = studio.source(id);
  if (!s) return {};
  auto group = [](const std::string& type) { return type == "guest" ? 1 : type == "camera" || type == "shot" ? 2 : 0; };
  int mine = group(s->type);
  std::vector<std::string> out;
  if (!mine) return out;
  // Sources made from a shared screen are never targets.
  for (const Source& other : studio.sources)
    if (other.id != id && group(other.type) == mine && !(other.raw.is_object() && other.raw.contains("screenOf"))) out.push_back(other.id);
  return out;
}

void copy(Studio& studio, const std::vector<std::string>& ids, const json& look) {
  for (const auto& id : ids) {
    Source* s = find(studio, id);
    if (!s) continue;
    s->look = look.is_object() ? look : json::object();
    if (!s->raw.is_object()) s->raw = json::object();
    s->raw["lookOwn"] = true;
  }
}

QString copiedText(bool guests, size_t n) {
  QString text = "The same picture is now on " + QString::number(n) + (guests ? " other guest" : " other camera");
  if (n >= 2) text += guests ? "s" : "s and shots";
  return text;
}

void setRes(Studio& studio, const std::string& id, const json& value) {
  Source* s = find(studio, id);
  if (!s) return;
  if (!s->raw.is_object()) s->raw = json::object();
  if (CameraResolution::isAuto(value)) s->raw.erase("res");
  else s->raw["res"] = value;
}
}  // namespace PictureLook
