#pragma once
// Where a layer's picture lands in the output and which part of the source it shows, for
// every fit, with the camera-shot crop, the layer crop, zoom and pan. The compositor draws
// with it, the editor picks colours and bounds panning with it, the monitors map pointers.
#include <optional>

#include "Model/Layer.h"
#include "Model/Source.h"

struct LayerGeom {
  double cx = 0, cy = 0, cw = 0, ch = 0;  // source window, source pixels
  double dx = 0, dy = 0, dw = 0, dh = 0;  // where that window is drawn, output pixels
  double bx = 0, by = 0, bw = 0, bh = 0;  // clip box, output pixels
  bool empty = false;                     // the crop leaves less than a pixel
};

// Nothing when the source window would be 1 pixel or less in either direction.
std::optional<LayerGeom> layerGeom(const Layer& layer, const Source* src, double W, double H, double sw, double sh);

// The shares of the source picture cut away for the layer's virtual camera move and, for a
// "shot" or "screen" source, its frame window. Not clamped.
Crop shotCrop(const Source* src, const Layer& layer);

// The layer with a shot's own framing and effect overrides ("shotFx") applied.
Layer withShotFx(const Layer& layer, const json& fx);
