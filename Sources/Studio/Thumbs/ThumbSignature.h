#pragma once
// The content signature of a thumbnail: a hash of the engine's change count and, for every
// source it shows, a counter that moves with each new frame of that source. Equal signatures
// mean the last picture is still right.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Picture.h"
#include "Studio/Thumbs/ThumbContent.h"

namespace ThumbSignature {
// Moves with every new frame of the picture: frames received or decoded; for a still, its
// texture's generation (1 without a texture), never an address a later texture may reuse; for
// kinds without a counter, the pass count, so they redraw on every pass.
uint64_t frameCounter(const Picture* picture, uint64_t tick);
// The sources a thumbnail shows, in layer order (hidden layers left out). `drawn` is the scene
// the engine draws for a scene content (none when it has none). The program shows no source of
// its own.
std::vector<std::string> shown(const ThumbContent& content, const std::optional<Scene>& drawn);
// `programFrames` (the engine's frame count) moves the program's signature with every frame.
uint64_t of(const ThumbContent& content, const std::optional<Scene>& drawn, const std::map<std::string, PicturePtr>& pictures,
            uint64_t rev, uint64_t tick, uint64_t programFrames = 0);
}  // namespace ThumbSignature
