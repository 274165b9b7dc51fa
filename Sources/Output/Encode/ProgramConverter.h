#pragma once
// Turns the program picture (a BGRA texture) into the frames the encoder and playout take: NV12
// (4:2:0, two planes) and UYVY (4:2:2, one interleaved plane), BT.709 video range, drawn on the
// GPU in the caller's command buffer. A texture of another size is scaled to fill the frame. The
// planes are read back through pixel-pack buffers and copied into the frame when the command
// buffer completes, so the frame tick never waits for the GPU. On a software renderer, where
// every fragment costs processor time, an NV12 frame of the picture's own size is made from the
// picture read back whole, converted on a thread of the converter's own. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CommandBuffer;
class GpuPipeline;
class GpuTexture;
class SerialQueue;
struct AVFrame;

class ProgramConverter {
 public:
  // Nothing when the kernels do not build ("output shaders: <error>" goes to the log).
  static std::unique_ptr<ProgramConverter> make();
  ~ProgramConverter();

  // Runs once the frame holds the picture (true) or could not be read back (false).
  using Done = std::function<void(bool ok)>;
  // `into` is an AV_PIX_FMT_NV12 frame; false when nothing could be queued (`done` is not called).
  bool nv12(GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done);
  // `into` is an AV_PIX_FMT_UYVY422 frame.
  bool uyvy(GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done);

  // Planes and read-back buffers kept for reuse (each frame in flight holds one).
  size_t spareSlots() const { return spare_.size(); }

 private:
  enum class Kind { nv12, uyvy, bgra };
  struct Slot;
  ProgramConverter() = default;
  bool convert(Kind kind, GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done);
  bool convertOnCpu(GpuTexture& source, std::shared_ptr<AVFrame> into, CommandBuffer& cb, Done done);
  bool draw(CommandBuffer& cb, GpuTexture& target, const GpuPipeline& pso, GpuTexture& source, int w, int h);
  static void copy(const Slot& slot, const uint8_t* bytes, AVFrame& into);
  std::shared_ptr<Slot> take(Kind kind, int w, int h);
  void give(std::shared_ptr<Slot> slot);

  std::shared_ptr<GpuPipeline> lumaPSO_, chromaPSO_, uyvyPSO_;
  unsigned sampler_ = 0;  // linear, clamped
  unsigned nearest_ = 0;  // nearest, clamped
  std::vector<std::shared_ptr<Slot>> spare_;
  bool cpuNv12_ = false;
  std::unique_ptr<SerialQueue> cpu_;  // made with the first frame converted on the processor
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
