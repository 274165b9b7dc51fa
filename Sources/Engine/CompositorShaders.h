#pragma once
// The compositor's GPU program as GLSL 4.30 text: one prelude of helper functions, the two
// vertex functions and one fragment function per pipeline. Each pipeline links the prelude,
// its vertex function and its fragment function.
#include <string>

namespace CompositorShaders {
// Helpers shared by every fragment function (rounded masks, chroma, keys, looks, grades,
// bicubic sampling, the card turn).
const std::string& prelude();
// `full_vs`: a quad over the whole target, uv (0, 0) at the top left.
const std::string& fullVertex();
// `layer_vs`: the layer quad, rotated about the frame's centre.
const std::string& layerVertex();
// The layer quad unturned, with the picture coordinate as its output (the opaque fast draw).
const std::string& fastLayerVertex();
// The fragment function of a built-in pipeline: "layer", "bg", "mix", "blit", "blur",
// "clipblur", "tilt", "fx". Empty for another name.
std::string fragment(const std::string& name);
// Wraps a fragment body written against the prelude into a complete fragment source.
std::string fragmentSource(const std::string& body);
}  // namespace CompositorShaders
