#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>

#include "Graphics/Canvas/GFont.h"
#include "Helpers/Num.h"
#include "Platform/Dispatch/Workers.h"

namespace {
std::mutex cacheLock;
std::unordered_map<std::string, GFont>& cache() {
  static std::unordered_map<std::string, GFont> c;
  return c;
}

// Lower-cased family name -> the family as fontconfig spells it; built once.
const std::map<std::string, QString>& families() {
  static const std::map<std::string, QString> table = [] {
    std::map<std::string, QString> t;
    for (const QString& f : QFontDatabase::families()) t[f.toLower().toStdString()] = f;
    return t;
  }();
  return table;
}

// The families that stand in for the generic and platform names.
const char* const kSans = "Inter";
const char* const kSerif = "Liberation Serif";
const char* const kMono = "DejaVu Sans Mono";

std::string clean(std::string piece) {
  auto trim = [](std::string& s, const char* chars) {
    size_t b = s.find_first_not_of(chars);
    if (b == std::string::npos) {
      s.clear();
      return;
    }
    s = s.substr(b, s.find_last_not_of(chars) - b + 1);
  };
  trim(piece, " \t");
  trim(piece, "\"'");
  trim(piece, " \t");
  std::transform(piece.begin(), piece.end(), piece.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return piece;
}

std::string generic(const std::string& name) {
  static const std::map<std::string, std::string> table = {
      {"system-ui", kSans},     {"-apple-system", kSans}, {"blinkmacsystemfont", kSans}, {"sf pro display", kSans},
      {"sf pro text", kSans},   {"sf pro", kSans},        {"sans-serif", kSans},         {"ui-sans-serif", kSans},
      {"ui-monospace", kMono},  {"sf mono", kMono},       {"monospace", kMono},          {"serif", kSerif},
      {"ui-serif", kSerif},
  };
  auto it = table.find(name);
  return it == table.end() ? std::string() : it->second;
}

QString resolveFamily(const std::string& list) {
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    std::string piece = clean(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    at = comma == std::string::npos ? list.size() + 1 : comma + 1;
    if (piece.empty()) continue;
    std::string g = generic(piece);
    auto it = families().find(g.empty() ? piece : clean(g));
    if (it != families().end()) return it->second;
  }
  auto it = families().find(clean(kSans));
  return it != families().end() ? it->second : QString(kSans);
}
}  // namespace

namespace GFonts {
GFont css(double weight, double size, const std::string& family, bool italic) {
  double px = std::isnan(size) ? 1 : std::max(size, 1.0);
  // Sizes are quantised to 1/8 pixel in the key; one beyond the integer range keys as its cap.
  auto eighths = Num::toInt(std::floor(px * 8)).value_or(INT64_MAX);
  char w[64];
  std::snprintf(w, sizeof w, "%g", weight);
  std::string key = std::string(w) + "|" + std::to_string(eighths) + "|" + family + "|" + (italic ? "true" : "false");
  {
    std::lock_guard lock(cacheLock);
    if (auto it = cache().find(key); it != cache().end()) return it->second;
  }
  double rounded = std::isfinite(weight) ? std::round(weight / 100) * 100 : 400;
  int cssWeight = int(std::clamp(rounded, 100.0, 900.0));
  QFont f(resolveFamily(family));
  // Point sizes at the canvas resolution (96 dpi) land on exact pixels, also fractional ones.
  f.setPointSizeF(std::min(px, 10000.0) * 72.0 / 96.0);
  f.setWeight(QFont::Weight(cssWeight));
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferNoHinting);  // widths scale with the size
  f.setKerning(true);
  GFont font{f, key};
  std::lock_guard lock(cacheLock);
  if (cache().size() > kMaxCached) cache().clear();
  cache()[key] = font;
  return font;
}

void warm() {
  // Adopted, so the quit waits for it before the font database it reads is gone.
  Workers::adopt(Worker("font list", [] { families(); }));
}

std::string family(const GFont& font) { return QFontInfo(font.qt).family().toStdString(); }

bool known(const std::string& name) {
  std::string lower = QString::fromStdString(name).toLower().toStdString();
  return !lower.empty() && families().count(lower) > 0;
}

namespace {
QFontMetricsF metrics(const GFont& font) {
  thread_local QImage device = [] {
    QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
    i.setDotsPerMeterX(kDotsPerMeter);
    i.setDotsPerMeterY(kDotsPerMeter);
    return i;
  }();
  return QFontMetricsF(font.qt, &device);
}
}  // namespace

double ascent(const GFont& font) { return metrics(font).ascent(); }
double descent(const GFont& font) { return metrics(font).descent(); }

size_t cached() {
  std::lock_guard lock(cacheLock);
  return cache().size();
}
}  // namespace GFonts
