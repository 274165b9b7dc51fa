#pragma once
// The per-layer textures a key can use, after LayerLook::setKey filled the key lanes: the person
// mask and blurred room (person mode, "only people") and the clean plate (a chroma key). Lanes
// whose texture is missing are switched off: person mode without a mask draws the picture
// unkeyed, "only people" without one keys by colour alone.
#include <string>

#include "Engine/Uniforms.h"
#include "Helpers/Dictionary.h"
#include "Platform/Gpu/GpuTexture.h"

class Compositor;

struct KeyTextures {
  TexturePtr mask, room, plate;
};

namespace LayerKeyTextures {
// Before the scene's pass: starts what the key needs of the picture (the person mask's copy).
// `name` is the source's name for the log.
void prepare(Compositor& comp, const std::string& src, const std::string& name, const GpuTexture& picture, const json& key);
// Inside the pass: the textures that are ready now; never waits and issues no GPU work.
KeyTextures fill(LayerU& u, const std::string& src, const json& key);
}  // namespace LayerKeyTextures
