#pragma once
// Base of every picture whose frames are made outside the engine's tick (cameras, capture
// cards, network receivers, screen capture, painted sources, pages). A producer calls `push`
// from its own thread; the engine calls `update` once per tick and the newest frame becomes
// the texture through a pixel-buffer upload. One pending slot: a slow engine never queues
// frames and a fast producer never waits.
//
// Threads: `pending_`, `pendingPTS_` and `framesReceived_` are behind `lock_` (any thread);
// `texture_`, `shownPTS_`, `status_` and the uploader belong to the main thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Engine/Picture.h"
#include "Model/Source.h"
#include "Platform/Frames/CpuFrame.h"
#include "Platform/Frames/FrameUploader.h"

class LiveSource : public Picture {
 public:
  explicit LiveSource(Source spec);
  ~LiveSource() override = default;

  const Source spec;

  // Any thread: the newest frame and its presentation time in host seconds (0: no time).
  void push(FramePtr frame, double pts);
  // Main thread, once per tick: the pending frame, if any, becomes the texture.
  void update(double hostTime) override;
  TexturePtr texture() const override { return texture_; }

  // Device sources open and close their device here; the base does nothing.
  bool live() const override { return true; }
  void start() override {}
  void stop() override {}
  std::string status() const override { return status_; }
  // Main thread; producers on other threads hop there first.
  void setStatus(std::string text) { status_ = std::move(text); }

  int64_t framesReceived() const;
  double pendingPTS() const;
  double shownPTS() const { return shownPTS_; }

  // Called on the main queue after frames pushed with a time, at most one call queued at once
  // (the engine decides whether it renders early). Set once by the engine.
  static std::function<void()>& frameArrived();

 protected:
  // Turns a frame into a texture; tests replace it to run without a GPU.
  virtual TexturePtr upload(const CpuFrame& frame);

 private:
  mutable std::mutex lock_;
  FramePtr pending_;
  double pendingPTS_ = 0;
  int64_t framesReceived_ = 0;

  std::string status_;
  TexturePtr texture_;
  double shownPTS_ = 0;
  FrameUploader uploader_;
};
