#pragma once
// The lower-third painter: one still picture of a name strip (name, optional title and, in some
// designs, a tag, clock, date or logo) laid out upward from a bottom-left corner at a scale,
// in one of the base designs. Keeps no state; runs on whichever thread paints the canvas.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

class GCanvas;

namespace LowerThirds {
// Paints `spec` in `design` with its bottom-left corner at (x, y), scale s, w wide at most.
// Unknown ids paint "classic". On return the canvas alpha is the entry alpha clamped to 0..1.
void gfxDrawLT(GCanvas& canvas, const std::string& design, const json& spec, double x, double y, double s, double w);
// The base designs as (id, label), in the order the design pickers show them.
const std::vector<std::pair<std::string, std::string>>& ltDesignsQEL();
// Further ids older shows and templates may name; all paint as "classic".
const std::vector<std::pair<std::string, std::string>>& ltExtraDesigns();
}  // namespace LowerThirds
