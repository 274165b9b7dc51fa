#pragma once
// A pipeline: one linked GL program and its blend state. Blended pipelines draw premultiplied
// colour "over" (one, one minus source alpha) for colour and alpha alike; "destination out"
// pipelines erase the target in proportion to what they draw (zero, one minus source alpha).
#include <cstdint>
#include <memory>
#include <string>

class GpuPipeline {
 public:
  enum class Blend { none, over, destinationOut };
  // Compiles and links; nothing on failure, with the compiler's text in `error`.
  static std::shared_ptr<GpuPipeline> make(const std::string& vertexSource, const std::string& fragmentSource, bool blended,
                                           std::string& error);
  static std::shared_ptr<GpuPipeline> make(const std::string& vertexSource, const std::string& fragmentSource, Blend blend,
                                           std::string& error);
  ~GpuPipeline();
  GpuPipeline(const GpuPipeline&) = delete;
  GpuPipeline& operator=(const GpuPipeline&) = delete;

  unsigned program() const { return program_; }
  // Unique for the run (a GL program name can come back for another program).
  uint64_t serial() const { return serial_; }
  bool blended() const { return blend_ != Blend::none; }
  Blend blend() const { return blend_; }
  // Makes the program current and sets the blend state.
  void bind() const;

 private:
  GpuPipeline(unsigned program, Blend blend);
  unsigned program_ = 0;
  uint64_t serial_ = 0;
  Blend blend_ = Blend::none;
};
