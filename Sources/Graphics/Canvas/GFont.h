#pragma once
// Fonts named the way CSS names them (weight, pixel size, family list, italic), resolved once
// to a concrete font through fontconfig and cached under their key.
#include <QFont>
#include <string>

struct GFont {
  QFont qt;
  // weight as asked | int(8 x size) | family list as given | italic
  std::string key;
};

namespace GFonts {
// Never fails: unknown families fall through to the next entry, finally to the system face.
GFont css(double weight, double size, const std::string& family, bool italic = false);
// Builds the installed-family table on a background thread so the first paint does not wait.
void warm();
// The family list a canvas starts with.
inline const char* kDefaultFamily = "system-ui, \"SF Pro Display\", \"Helvetica Neue\", Arial, sans-serif";
// The resolution every canvas bitmap and measurement uses, so point sizes map to exact pixels.
constexpr int kDotsPerMeter = 3780;  // 96 dpi
// The family the text of a resolved font is actually set in.
std::string family(const GFont& font);
// Whether a family name (any case) is installed.
bool known(const std::string& family);
// The font's ascent and descent in pixels at the canvas resolution.
double ascent(const GFont& font);
double descent(const GFont& font);
size_t cached();
constexpr size_t kMaxCached = 600;
}  // namespace GFonts
