#pragma once
// The effects path of one layer: its picture is drawn flat into a scratch sheet, blurred,
// framed and tilted there, and the finished sheet is laid onto the scene turned, with its
// reflection and drop shadow. Everything is encoded into the caller's command buffer, which
// must have no render pass open; the caller opens a new one on `into` afterwards.
#include <optional>
#include <vector>

#include "Engine/Uniforms.h"
#include "Model/Layer.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"

class Compositor;

struct FxInputs {
  struct Frame {
    TexturePtr tex;
    float at[4] = {0, 0, 0, 0};    // where the device picture lands (output pixels)
    float body[4] = {0, 0, 0, 0};  // the device body: tilt box of a framed layer
    float radius = 0;
  };
  TexturePtr mask, room, plate;  // textures 1 to 3 of the layer pipeline; the picture when absent
  std::optional<Frame> frame;    // a tilted device-framed layer's frame
};

namespace EffectsPass {
// True when the layer needs this path: a reflection, a blur, a tilt above 0.002 or a shadow.
// A rotation, a border or a ripple alone are drawn by the plain layer pipeline.
bool wanted(const Layer& layer);
// frame: the layer's frame rectangle (x, y, w, h) in output pixels.
void draw(Compositor& comp, const Layer& layer, const LayerU& u, const float frame[4], const GpuTexture& tex,
          GpuTexture& into, CommandBuffer& cb, const FxInputs& in);
// Two one-dimensional passes at half size into sheets[i] and sheets[i + 1]; returns the latter.
// sigma is in output pixels.
TexturePtr blur(Compositor& comp, const GpuTexture& source, double sigma, const std::vector<TexturePtr>& sheets,
                CommandBuffer& cb, int i);
// Ripple phase for a monotonic time in seconds, wrapped to [0, pi) in double precision so the
// float the shader gets stays exact after days of uptime (the shader uses sin(... + 2·phase)).
double ripplePhase(double seconds);
// Reflection height in pixels for a picture height.
double reflectionHeight(double reflectLen, double pictureHeight);
}  // namespace EffectsPass
