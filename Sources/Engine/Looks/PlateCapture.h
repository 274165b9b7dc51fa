#pragma once
// A clean plate from a picture: the texture reduced to 320 pixels across and encoded as a JPEG
// data URL ("data:image/jpeg;base64,…"), the form a key keeps under "plateData". Waits for the
// GPU; main thread only.
#include <optional>
#include <string>

#include "Platform/Gpu/GpuTexture.h"

class Compositor;

namespace PlateCapture {
// Plate height for a picture (width 320): rounded, and at least 2.
int plateHeight(int w, int h);
// Nothing for a texture under 2 pixels either way or when the GPU cannot do the work.
std::optional<std::string> capture(Compositor& comp, GpuTexture& picture);
}  // namespace PlateCapture
