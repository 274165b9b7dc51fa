#pragma once
// One decoded picture, upright and with square pixels, as 32-bit BGRA rows (premultiplied;
// video is opaque). Frames come from a small pool so a playing file does not allocate a new
// picture-sized buffer for every frame.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct MediaFrame {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
  double pts = 0;  // media seconds from the start of the file
  std::vector<uint8_t> pixels;
  uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * stride; }
  const uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * stride; }
};

using MediaFramePtr = std::shared_ptr<MediaFrame>;

// Buffers handed back when the last holder lets go of a frame; kept while they fit the size asked.
class MediaFramePool {
 public:
  MediaFramePool() : shared_(std::make_shared<Shared>()) {}
  MediaFramePtr get(int width, int height);

 private:
  struct Shared {
    std::mutex m;
    std::vector<std::unique_ptr<MediaFrame>> free;
  };
  std::shared_ptr<Shared> shared_;
};
