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
KeyTextures fill(LayerU& u, Compositor& comp, const std::string& src, const GpuTexture& picture, const json& key);
}  // namespace LayerKeyTextures
