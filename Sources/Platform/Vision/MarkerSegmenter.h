#pragma once
// A segmenter for tests and self-checks: every pixel close to a marker colour counts as person.
// Its mask is half the picture's size (at least 1 x 1), like a real engine's reduced output.
#include "Platform/Vision/Segmenter.h"

class MarkerSegmenter : public Segmenter {
 public:
  // tolerance: largest per-channel difference that still counts as the marker.
  MarkerSegmenter(uint8_t r, uint8_t g, uint8_t b, int tolerance = 40) : r_(r), g_(g), b_(b), tol_(tolerance) {}
  std::optional<SegmentMask> segment(const SegmentPicture& picture) override;

 private:
  uint8_t r_, g_, b_;
  int tol_;
};
