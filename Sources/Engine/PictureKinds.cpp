#include "Engine/PictureKinds.h"

#include "Engine/SolidColourPicture.h"

namespace PictureKinds {
namespace {
std::map<std::string, Maker>& makers() {
  static std::map<std::string, Maker> m;
  return m;
}
}  // namespace

void add(const std::string& type, Maker maker) { makers()[type] = std::move(maker); }
void remove(const std::string& type) { makers().erase(type); }
bool has(const std::string& type) { return makers().count(type) > 0; }

PicturePtr make(const Source& source) {
  if (source.type == "shot") return nullptr;
  auto it = makers().find(source.type);
  if (it != makers().end()) return it->second(source);
  // Until the painted test pattern is registered, a "test" source shows a flat colour.
  if (source.type == "test") return SolidColourPicture::forSource(source);
  return nullptr;
}
}  // namespace PictureKinds
