#include "Studio/Ink/InkOverlay.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "Engine/Engine.h"
#include "Platform/Gpu/RenderPass.h"
#include "Studio/Ink/InkPaint.h"
#include "Studio/Ink/MonitorInk.h"

namespace {
// The picture as it is: premultiplied colour and its alpha, blended "over" by the pipeline.
const char* kOverBody = R"GLSL(
in vec2 uv;
out vec4 fragColor;
layout(binding = 0) uniform sampler2D tex0;
void main() { fragColor = texture(tex0, uv); }
)GLSL";
}  // namespace

InkOverlay::InkOverlay() = default;

void InkOverlay::draw(MonitorInk& ink, CommandBuffer& cb, GpuTexture& program) {
  double now = MonitorInk::nowMs();
  if (ink.fadeMs > 0) {
    size_t before = ink.live.size();
    std::erase_if(ink.live, [&](const InkStrokePtr& s) { return s->end && now - *s->end >= ink.fadeMs + 500; });
    if (ink.live.size() != before) ink.dirty = true;
  }
  if (!ink.laser.empty()) {
    std::erase_if(ink.laser, [&](const LaserPoint& p) { return now - p.t >= 900; });
    ink.dirty = true;
  }
  if (ink.live.empty() && ink.laser.empty()) {
    ink.dirty = true;
    return;
  }
  Engine* engine = ink.engine();
  if (!engine || !engine->comp) return;
  if (!pipeline_) {
    std::string error;
    pipeline_ = engine->comp->addPipeline("inkOver", "full", kOverBody, true, error);
    if (!pipeline_) return;
  }
  bool fading = ink.fadeMs > 0 && std::any_of(ink.live.begin(), ink.live.end(), [&](auto& s) { return s->end && now - *s->end > ink.fadeMs; });
  int W = program.width(), H = program.height();
  if (W != w_ || H != h_) {
    w_ = W, h_ = H;
    texture_.reset();
    ink.dirty = true;
  }
  if (fading || ink.dirty) {
    FramePtr frame = ring_->get(CpuFrame::Format::BGRA, W, H);
    QImage canvas = frame ? QImage(frame->planes[0].data(), W, H, frame->strides[0], QImage::Format_ARGB32_Premultiplied) : QImage();
    QPainter painter;
    if (!canvas.isNull() && painter.begin(&canvas)) {
      ink.dirty = false;
      canvas.fill(Qt::transparent);
      InkPaint::paint(painter, W, H, ink.live, ink.laser, ink.laserHeld(), ink.fadeMs, now);
      painter.end();
      if (auto t = uploader_.upload(*frame)) texture_ = t;
    }
  }
  if (!texture_) return;
  RenderPass pass(cb, program, RenderPass::Load::Keep);
  if (!pass.valid()) return;
  pass.setPipeline(*engine->comp->pipeline("inkOver"));
  pass.setTexture(0, texture_.get());
  pass.drawStrip();
}
