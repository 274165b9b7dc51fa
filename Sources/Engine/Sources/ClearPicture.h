#pragma once
// The invisible picture of sound-only sources: a 2 x 2 transparent texture made once (none
// without a GPU context). Main thread.
#include "Platform/Gpu/GpuTexture.h"

namespace ClearPicture {
TexturePtr texture();
}
