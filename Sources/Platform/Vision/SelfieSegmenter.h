#pragma once
// Person segmentation on the CPU with two small convolutional networks shipped as model files:
// a square one (256 x 256) and a wide one (256 x 144), picked by the picture's shape. The picture
// is stretched to the network's input (no letterbox), its mask comes back at the network's size
// and PersonMask scales, smooths and refines it. One call at a time; the caller's thread runs it.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Vision/Segmenter.h"
#include "Platform/Vision/TfliteGraph.h"

class SelfieSegmenter : public Segmenter {
 public:
  static constexpr const char* kSquareFile = "selfie_segmentation.tflite";
  static constexpr const char* kWideFile = "selfie_segmentation_landscape.tflite";

  // The networks in `folder`. Nothing when neither can be used; `error` then says why, and it
  // names a file that was refused even when the other one loaded.
  static std::shared_ptr<SelfieSegmenter> open(const std::string& folder, std::string* error);
  // From graphs already made (either may be null, not both); nothing when a graph's input is not
  // an RGB picture or its output not a one-channel mask of the same size.
  static std::shared_ptr<SelfieSegmenter> make(std::unique_ptr<TfliteGraph> square, std::unique_ptr<TfliteGraph> wide,
                                               std::string* error);

  std::optional<SegmentMask> segment(const SegmentPicture& picture) override;
  // The network that a picture of this shape goes through (tests, benchmarks).
  bool usesWide(int width, int height) const;

 private:
  SelfieSegmenter() = default;
  void fill(TfliteGraph& g, const SegmentPicture& pic);

  std::mutex gate_;
  std::unique_ptr<TfliteGraph> square_, wide_;
  std::vector<int> xs_;      // per input column: left source column and weight, reused
  std::vector<float> fx_;
};
