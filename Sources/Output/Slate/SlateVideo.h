#pragma once
// Plays one video file in an endless loop for the slate: decoded ahead on its own serial queue,
// each picture fitted whole into the output size with black bars (turned upright first), and
// the sound as 48 kHz stereo float looping with the picture's period. The main thread only
// takes pictures already decoded; the program-audio thread only reads a ring the decoder fills,
// so it never decodes or waits (a ring that runs short gives silence). A file that cannot be
// read sets `failed` once and the slate keeps its still card.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/Slate/SoundRing.h"
#include "Platform/Frames/CpuFrame.h"
#include "Platform/Frames/FrameUploader.h"
#include "Platform/Gpu/GpuTexture.h"

class SerialQueue;

class SlateVideo : public std::enable_shared_from_this<SlateVideo> {
 public:
  static std::shared_ptr<SlateVideo> make(const std::string& path, int w, int h);
  ~SlateVideo();

  const std::string path;
  const int W, H;
  std::atomic<bool> failed{false};
  std::atomic<bool> hasSound{false};
  std::atomic<bool> ready{false};
  std::atomic<int> loops{0};
  int framesShown = 0;

  // Main thread: the picture due at `now` (host seconds), or the last one shown.
  TexturePtr frame(double now);
  // Program-audio thread: the next `frames` of the looping sound times `gain`; nothing without
  // sound or after a failure. Reads only the ring: never decodes, never waits.
  std::optional<AudioChunk> audio(int frames, double pts, float gain);
  // Waits until the first decoding job has run (tests).
  bool settle(double seconds);

 private:
  SlateVideo(std::string path, int w, int h);
  void prepare();
  void fill();
  void fillSound();
  size_t buffered() const;
  void push(const std::vector<float>& samples);
  struct Ahead {
    double t;
    std::shared_ptr<CpuFrame> pic;
  };
  struct Decoding;
  std::unique_ptr<Decoding> dec_;  // the queue's alone
  std::unique_ptr<SerialQueue> q_;
  std::mutex lock_;  // guards ahead_, filling_
  std::deque<Ahead> ahead_;
  bool filling_ = false;
  std::optional<double> t0_;
  FrameUploader uploader_;
  TexturePtr current_;
  SoundRing ring_;  // the queue writes, the audio thread reads
  std::atomic<bool> soundQueued_{false};  // main thread sets, the queue clears
};
