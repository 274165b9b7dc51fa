#pragma once
// The picture of an image source: the file is decoded once off the main thread (with an
// allocation limit, turned upright by its EXIF orientation) and uploaded at the next tick.
#include <QImage>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Engine/Picture.h"
#include "Model/Source.h"
#include "Platform/Frames/CpuFrame.h"
#include "Platform/Frames/FrameUploader.h"

class ImageSource : public Picture {
 public:
  // Returns at once; decoding starts on the shared image threads.
  explicit ImageSource(Source spec);
  TexturePtr texture() const override { return texture_; }
  // Uploads the decoded picture once it is there.
  void update(double hostTime) override;

  // The decoder: premultiplied BGRA, upright; none for a missing, unreadable or undecodable
  // file, or one outside 1 to 16384 pixels a side.
  static FramePtr load(const std::string& path);
  // The most a picture file may make the reader allocate: a full 16384 x 16384 picture.
  static constexpr int kAllocationLimitMB = 1100;
  // Whether decoding has finished (with or without a picture).
  bool decoded() const;
  const Source spec;

 private:
  struct Result {
    std::mutex m;
    bool done = false;
    FramePtr frame;
  };
  std::shared_ptr<Result> result_ = std::make_shared<Result>();
  TexturePtr texture_;
  FrameUploader uploader_;
  bool uploaded_ = false;
};
