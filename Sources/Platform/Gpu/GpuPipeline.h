#pragma once
// A pipeline: one linked GL program and its blend state. Blended pipelines draw premultiplied
// colour "over" (one, one minus source alpha) for colour and alpha alike.
#include <memory>
#include <string>

class GpuPipeline {
 public:
  // Compiles and links; nothing on failure, with the compiler's text in `error`.
  static std::shared_ptr<GpuPipeline> make(const std::string& vertexSource, const std::string& fragmentSource, bool blended,
                                           std::string& error);
  ~GpuPipeline();
  GpuPipeline(const GpuPipeline&) = delete;
  GpuPipeline& operator=(const GpuPipeline&) = delete;

  unsigned program() const { return program_; }
  bool blended() const { return blended_; }
  // Makes the program current and sets the blend state.
  void bind() const;

 private:
  GpuPipeline(unsigned program, bool blended) : program_(program), blended_(blended) {}
  unsigned program_ = 0;
  bool blended_ = false;
};
