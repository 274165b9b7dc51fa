#include "Engine/Looks/PlateCapture.h"

#include <cmath>

#include "Engine/Compositor.h"
#include "Engine/Looks/PlateDecoder.h"

namespace PlateCapture {
int plateHeight(int w, int h) {
  int ph = int(std::lround(double(h) * 320 / w));
  return ph < 3 ? 2 : ph;
}

std::optional<std::string> capture(Compositor& comp, GpuTexture& picture) {
  if (picture.width() < 2 || picture.height() < 2) return std::nullopt;
  auto small = GpuTexture::make(320, plateHeight(picture.width(), picture.height()));
  auto cb = comp.commandBuffer();
  if (!small || !cb || !comp.blit(*cb, *small, picture)) return std::nullopt;
  cb->commit();
  cb->waitUntilCompleted();
  QImage image = comp.image(*small);
  if (image.isNull()) return std::nullopt;
  std::string url = PlateDecoder::encodeJpeg(image, 70);
  if (url.empty()) return std::nullopt;
  return url;
}
}  // namespace PlateCapture
