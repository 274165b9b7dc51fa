#pragma once
// Fills the colour lanes of a layer's uniform record: the source's picture settings, the
// layer's chroma or person key and its colour look. With a lane left at its default the shader
// applies no look, no key and no grade. Everything is re-read from the dictionaries on every
// frame; no derived state is kept.
#include "Engine/Uniforms.h"
#include "Helpers/Dictionary.h"

namespace LayerLook {
// Picture settings of the source (keys "e", "c", "b", "w", "t", "s", "sh", "ll").
void setLook(LayerU& u, const json& look);
// The layer's key settings; texW, texH: the picture texture's size in pixels.
void setKey(LayerU& u, const json& key, double texW, double texH);
// The colour look stored under "grade" in the layer's raw keys; without one the grade stays off.
void setGrade(LayerU& u, const json& raw);

inline bool keyed(const LayerU& u) { return u.key0[3] > 0.5f; }
inline bool personMode(const LayerU& u) { return u.key6[2] > 0.5f; }
inline bool onlyPeople(const LayerU& u) { return u.key6[3] > 0.5f; }
}  // namespace LayerLook
