#pragma once
// The registry that makes a picture for a source, by the source's type. Each picture
// subsystem registers its kinds at start-up; a type nobody registered gets no picture (its
// layers take the missing-picture path).
#include <functional>
#include <map>
#include <string>

#include "Engine/Picture.h"
#include "Model/Source.h"

namespace PictureKinds {
using Maker = std::function<PicturePtr(const Source&)>;
// Registers (or replaces) the maker of a source type.
void add(const std::string& type, Maker maker);
void remove(const std::string& type);
bool has(const std::string& type);
// The picture for the source, or nothing for a type with no maker. "shot" sources never get
// one of their own: they share their camera's picture.
PicturePtr make(const Source& source);
}  // namespace PictureKinds
