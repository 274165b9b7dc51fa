#pragma once
// Person segmentation behind one small interface. Start-up installs SelfieSegmenter when its
// network files are found; until one is installed, `shared()` is empty and person keying leaves
// pictures unkeyed. A segmenter runs on the caller's worker thread and must not touch the GUI.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// An upright picture, 8-bit RGBA, row 0 at the top.
struct SegmentPicture {
  const uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
};

// One byte a pixel at the segmenter's own resolution: 0 background, 255 person.
struct SegmentMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> values;
};

class Segmenter {
 public:
  virtual ~Segmenter() = default;
  // Nothing when the picture cannot be segmented.
  virtual std::optional<SegmentMask> segment(const SegmentPicture& picture) = 0;

  // The installed engine, or null. Safe from any thread.
  static std::shared_ptr<Segmenter> shared();
  static void install(std::shared_ptr<Segmenter> segmenter);
};
