#pragma once
// One person-mask pass on a worker thread: segment the picture, smooth the mask over time,
// refine its edges against the picture with the guided filter and, when a room blur is wanted,
// paint the room with the person taken out and blurred. Pure CPU; the GPU upload is the caller's.
#include <QImage>
#include <optional>
#include <vector>

#include "Engine/Looks/Guided.h"
#include "Helpers/Dictionary.h"

class Segmenter;

struct MaskOptions {
  double smooth = 0.4;  // share of the previous mask kept where the change is small (0..0.9)
  double hair = 0;      // edge detail (0..1): larger radius, smaller regularisation
  double blur = 0;      // room blur (0..1), only in person mode
  // From a layer's key settings.
  static MaskOptions from(const json& key);
  bool operator==(const MaskOptions&) const = default;
};

// What one source keeps from one pass to the next. Touched only on the mask queue.
struct MaskWork {
  std::vector<float> prev;  // time-smoothed segmentation at its own resolution
  int pw = 0, ph = 0;
  Guided guided;
};

struct MaskResult {
  int width = 0, height = 0;   // 480 x round(h·480/w), at least 2 high
  std::vector<uint8_t> mask;   // 0 background, 255 person; row 0 at the top
  QImage room;                 // 384 x round(h·384/w), premultiplied; null without a blur
};

namespace MaskPass {
// The filter's radius and regularisation for an edge-detail setting.
int radius(double hair);
double eps(double hair);
// Height of a picture reduced to `across` pixels wide (rounded, at least 2).
int reducedHeight(int w, int h, int across);
// Nothing when the picture is empty or the segmenter gives no result. `source` is the size of
// the original picture when `upright` is a reduced copy (the output sizes follow its shape).
std::optional<MaskResult> run(MaskWork& work, const QImage& upright, const MaskOptions& opts, Segmenter& seg,
                              QSize source = {});
// The blurred room behind the person from the refined values (480 x gh).
QImage room(const QImage& upright, const std::vector<float>& refined, int gh, int rh, double blur);
}  // namespace MaskPass
