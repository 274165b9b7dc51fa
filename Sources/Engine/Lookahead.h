#pragma once
// Delayed copies of live sources for the automatic director. The look-ahead is never switched
// on in this system, so `capture` returns at once and `texture` is each picture's own current
// texture; the engine and the compositor still go through these two points.
#include <map>
#include <string>

#include "Engine/Picture.h"
#include "Model/Source.h"
#include "Platform/Gpu/CommandBuffer.h"

class Lookahead {
 public:
  static Lookahead& shared();
  bool active = false;
  void capture(CommandBuffer& cb, const std::map<std::string, PicturePtr>& pictures, const std::map<std::string, Source>& specs,
               double now) {}
  TexturePtr texture(const std::string& id, const Picture* picture) const { return picture ? picture->texture() : nullptr; }
};
