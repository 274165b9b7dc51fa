#pragma once
// Card and device-frame textures for the render pass, painted once per key on the CPU and kept
// in the compositor's card cache.
#include <string>

#include "Engine/Cards/CamOffCard.h"
#include "Engine/Cards/CardSize.h"
#include "Platform/Gpu/GpuTexture.h"

class Compositor;

namespace CardTextures {
// The camera-off card. While the card's picture is loading, or when it cannot be read, the
// card shows its initial disc instead, so a switched-off camera never shows its live picture.
TexturePtr camOff(Compositor& comp, const CamOffCard& card, CardSize size);
// The wait card for a message (cut to its first sentence here).
TexturePtr wait(Compositor& comp, const std::string& message, CardSize size);
// The device frame around a screen of fw x fh output pixels (whole pixels, truncated).
TexturePtr device(Compositor& comp, const std::string& kind, double fw, double fh);
}  // namespace CardTextures
