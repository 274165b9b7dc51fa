#include "Platform/Gpu/RenderPass.h"

#include <QOpenGLExtraFunctions>
#include <algorithm>
#include <array>

#include "Platform/Gpu/GpuContext.h"

namespace {
RenderPass::Counts counted;  // main thread
int64_t fullArea = 1;
// What each step folds into the key first, so different steps never read alike.
enum Step : uint64_t { kClear = 1, kKeep, kPipeline, kUniforms, kTexture, kScissor, kNoScissor, kDraw, kOverwrite };

PictureKey start(uint64_t how, const GpuTexture& target) {
  return PictureKey().add(how).add(uint64_t(target.width())).add(uint64_t(target.height())).add(uint64_t(target.format()));
}

// One uniform buffer per binding, orphaned on every upload so the driver never stalls on a
// draw that still reads the previous bytes.
GLuint uniformBuffer(QOpenGLExtraFunctions* f, unsigned binding) {
  static std::array<GLuint, 8> buffers{};
  if (binding >= buffers.size()) return 0;
  if (!buffers[binding]) f->glGenBuffers(1, &buffers[binding]);
  return buffers[binding];
}
}  // namespace

RenderPass::RenderPass(CommandBuffer& cb, GpuTexture& target, Load load, const float clear[4]) {
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) return;
  unsigned fbo = target.framebuffer();
  if (!fbo) return;
  auto* f = ctx.gl();
  f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  f->glViewport(0, 0, target.width(), target.height());
  f->glDisable(GL_DEPTH_TEST);
  f->glDisable(GL_SCISSOR_TEST);
  f->glDisable(GL_CULL_FACE);
  if (load == Load::Clear) {
    static const float black[4] = {0, 0, 0, 1};
    const float* c = clear ? clear : black;
    f->glClearColor(c[0], c[1], c[2], c[3]);
    f->glClear(GL_COLOR_BUFFER_BIT);
    key_ = start(kClear, target).bytes(c, 4 * sizeof(float));
  } else {
    key_ = start(kKeep, target).add(target.content());
  }
  f->glBindVertexArray(ctx.emptyVertexArray());
  valid_ = true;
  target_ = &target;
  cb.encoded();
  target.touch();
  counted.passes += 1;
  if (int64_t(target.width()) * target.height() >= fullArea) counted.full += 1;
}

RenderPass::Counts RenderPass::counts() { return counted; }

void RenderPass::countFull(int width, int height) { fullArea = std::max<int64_t>(int64_t(width) * height, 1); }

void RenderPass::setPipeline(const GpuPipeline& pipeline) {
  if (!valid_) return;
  pipeline.bind();
  key_.add(kPipeline).add(pipeline.serial());
}

void RenderPass::setUniforms(const void* bytes, size_t size, unsigned binding) {
  if (!valid_) return;
  auto* f = GpuContext::shared().gl();
  GLuint ubo = uniformBuffer(f, binding);
  if (!ubo) return;
  f->glBindBuffer(GL_UNIFORM_BUFFER, ubo);
  f->glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(size), bytes, GL_STREAM_DRAW);
  f->glBindBufferBase(GL_UNIFORM_BUFFER, binding, ubo);
  key_.add(kUniforms).add(binding).add(size).bytes(bytes, size);
}

void RenderPass::setTexture(int unit, const GpuTexture* texture) {
  if (!valid_) return;
  auto* f = GpuContext::shared().gl();
  f->glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  f->glBindTexture(GL_TEXTURE_2D, texture ? texture->id() : 0);
  key_.add(kTexture).add(uint64_t(unit)).add(texture ? texture->content() : 0).add(texture && texture->linear());
}

void RenderPass::setScissor(int x, int y, int w, int h) {
  if (!valid_) return;
  auto* f = GpuContext::shared().gl();
  f->glEnable(GL_SCISSOR_TEST);
  f->glScissor(x, y, std::max(w, 0), std::max(h, 0));
  key_.add(kScissor).add(uint64_t(x)).add(uint64_t(y)).add(uint64_t(std::max(w, 0))).add(uint64_t(std::max(h, 0)));
}

void RenderPass::clearScissor() {
  if (!valid_) return;
  GpuContext::shared().gl()->glDisable(GL_SCISSOR_TEST);
  key_.add(kNoScissor);
}

void RenderPass::drawStrip() {
  if (!valid_) return;
  GpuContext::shared().gl()->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  key_.add(kDraw);
}

void RenderPass::overwrite() {
  if (valid_) key_ = start(kOverwrite, *target_);
}

void RenderPass::end() {
  if (!valid_ || ended_) return;
  ended_ = true;
  target_->setContent(key_.value());
  auto* f = GpuContext::shared().gl();
  f->glDisable(GL_SCISSOR_TEST);
  f->glActiveTexture(GL_TEXTURE0);
  f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
