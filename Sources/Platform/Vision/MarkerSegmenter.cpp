#include "Platform/Vision/MarkerSegmenter.h"

#include <algorithm>
#include <cstdlib>

std::optional<SegmentMask> MarkerSegmenter::segment(const SegmentPicture& pic) {
  if (!pic.rgba || pic.width < 1 || pic.height < 1 || pic.bytesPerRow < pic.width * 4) return std::nullopt;
  SegmentMask m;
  m.width = std::max(1, pic.width / 2);
  m.height = std::max(1, pic.height / 2);
  m.values.resize(size_t(m.width) * m.height);
  for (int y = 0; y < m.height; ++y) {
    int sy = std::min(pic.height - 1, y * pic.height / m.height + pic.height / (2 * m.height));
    const uint8_t* row = pic.rgba + size_t(sy) * pic.bytesPerRow;
    for (int x = 0; x < m.width; ++x) {
      int sx = std::min(pic.width - 1, x * pic.width / m.width + pic.width / (2 * m.width));
      const uint8_t* px = row + size_t(sx) * 4;
      bool marker = std::abs(px[0] - r_) <= tol_ && std::abs(px[1] - g_) <= tol_ && std::abs(px[2] - b_) <= tol_;
      m.values[size_t(y) * m.width + x] = marker ? 255 : 0;
    }
  }
  return m;
}
