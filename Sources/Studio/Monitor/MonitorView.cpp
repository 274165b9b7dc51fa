#include "Studio/Monitor/MonitorView.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include "Engine/CompositorShaders.h"
#include "Engine/Sources/Latency.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Studio/Monitor/Presents.h"

int64_t MonitorView::shown = 0;
int64_t MonitorView::kept = 0;
int64_t MonitorView::skipped = 0;
int64_t MonitorView::recovered = 0;

namespace {
// The compositor's blit, drawn with row 0 of the texture at the top of the widget: the widget's
// framebuffer has row 0 at the bottom, the engine's textures at the top.
const char* kFlippedVertex = R"GLSL(#version 430 core
out vec2 uv;
void main() {
  vec2 q = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  uv = vec2(q.x, 1.0 - q.y);
  gl_Position = vec4(q * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// Linked once in the engine context; programs are shared by every context of the group. Kept
// for the whole run (its context outlives the widgets).
const GpuPipeline* flippedBlit() {
  static std::shared_ptr<GpuPipeline>* pipeline = [] {
    std::string error;
    auto p = GpuPipeline::make(kFlippedVertex, CompositorShaders::fragment("blit"), false, error);
    return new std::shared_ptr<GpuPipeline>(p);
  }();
  return pipeline->get();
}
}  // namespace

MonitorView::MonitorView(std::function<TexturePtr()> source, QWidget* parent) : QOpenGLWidget(parent), source_(std::move(source)) {
  setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(this, &QOpenGLWidget::frameSwapped, this, &MonitorView::swapped);
}

MonitorView::~MonitorView() {
  if (vao_ && context()) {
    makeCurrent();
    context()->extraFunctions()->glDeleteVertexArrays(1, &vao_);
    doneCurrent();
  }
  if (fence_ && GpuContext::shared().makeCurrent()) GpuContext::shared().gl()->glDeleteSync(static_cast<GLsync>(fence_));
}

bool MonitorView::supported() {
  QString name = QGuiApplication::platformName();
  return name == "xcb" || name.startsWith("wayland") || name == "eglfs";
}

bool MonitorView::usable() { return supported() && !GpuContext::shared().software(); }

void MonitorView::present() {
  double now = Clock::shared().now();
  TexturePtr texture = source_ ? source_() : nullptr;
  if (texture && !pace.due(texture->content(), now)) {
    if (isVisible()) ++kept;
    return;
  }
  int64_t recoveredBefore = flight_.recovered();
  if (!flight_.ask(now)) {
    ++skipped;
    return;
  }
  recovered += flight_.recovered() - recoveredBefore;
  auto& gpu = GpuContext::shared();
  if (!texture || !gpu.makeCurrent() || !flippedBlit()) return;
  auto* f = gpu.gl();
  if (fence_) f->glDeleteSync(static_cast<GLsync>(fence_));
  // The engine's commands so far filled the texture; the paint waits for them on the GPU only.
  fence_ = f->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  f->glFlush();
  pace.presented(texture->content(), now);
  Presents::count(role);
  texture_ = std::move(texture);
  stamp_ = Latency::shared().lastCamPTS.load();
  fresh_ = true;
  update();
}

void MonitorView::initializeGL() {
  auto* f = context()->extraFunctions();
  if (!vao_) f->glGenVertexArrays(1, &vao_);
}

void MonitorView::paintGL() {

  auto* f = context()->extraFunctions();
  f->glDisable(GL_BLEND);
  f->glClearColor(0, 0, 0, 1);
  f->glClear(GL_COLOR_BUFFER_BIT);
  const GpuPipeline* pipeline = flippedBlit();
  if (!texture_ || !pipeline) return;
  if (fence_) {
    f->glWaitSync(static_cast<GLsync>(fence_), 0, GL_TIMEOUT_IGNORED);
    f->glDeleteSync(static_cast<GLsync>(fence_));
    fence_ = nullptr;
  }
  f->glUseProgram(pipeline->program());
  f->glActiveTexture(GL_TEXTURE0);
  f->glBindTexture(GL_TEXTURE_2D, texture_->id());
  f->glBindVertexArray(vao_);
  f->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  f->glBindVertexArray(0);
  if (fresh_) {
    fresh_ = false;
    flight_.painted();
    paintedStamp_ = stamp_;
  }
}

void MonitorView::swapped() {
  if (flight_.inFlight() == 0) return;
  flight_.shown();
  ++shown;
  if (paintedStamp_ > 0) Latency::shared().add("screen", Clock::shared().now() - paintedStamp_);
}
