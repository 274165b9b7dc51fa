#pragma once
// Base of the pictures the program draws itself (the test pattern, slide pages, whiteboards):
// each frame is painted with QPainter on the source's own paint queue, straight into a pooled
// BGRA frame, and pushed as the pending frame with no presentation time.
#include <QPainter>
#include <memory>
#include <string>

#include "Engine/Sources/LiveSource.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Frames/FramePool.h"

class PaintedSource : public LiveSource {
 public:
  PaintedSource(Source spec, int width, int height, const std::string& label);
  int width() const { return w_; }
  int height() const { return h_; }
  // Waits for every queued paint. Subclasses call it first in their destructor, so no queued
  // paint outlives them.
  void finishPainting() { queue_.drain(5.0); }

 protected:
  // Draws one whole frame (the buffer is not cleared first) in a top-left space of the
  // canvas size. Runs on the paint queue.
  virtual void paint(QPainter& painter, double width, double height) {}
  // The paint step: runs on the paint queue; subclasses queue it whenever they want a frame.
  void render();
  SerialQueue& paintQueue() { return queue_; }

 private:
  int w_, h_;
  std::shared_ptr<FramePool> pool_ = FramePool::make(3);
  SerialQueue queue_;
};
