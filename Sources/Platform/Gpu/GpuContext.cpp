#include "Platform/Gpu/GpuContext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QSurfaceFormat>
#include <QTimer>

namespace {
QSurfaceFormat coreFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setVersion(4, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  f.setDepthBufferSize(0);
  f.setStencilBufferSize(0);
  f.setAlphaBufferSize(8);
  return f;
}
}  // namespace

GpuContext& GpuContext::shared() {
  static GpuContext* instance = new GpuContext();  // lives until exit; GL objects outlive statics otherwise
  return *instance;
}

void GpuContext::prepareApplication() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QSurfaceFormat::setDefaultFormat(coreFormat());
}

bool GpuContext::available() {
  if (tried_) return ok_;
  tried_ = true;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    failure_ = "no graphical application";
    return false;
  }
  context_ = new QOpenGLContext();
  context_->setFormat(coreFormat());
  if (auto* global = QOpenGLContext::globalShareContext()) context_->setShareContext(global);
  if (!context_->create()) {
    failure_ = "no OpenGL context";
    return false;
  }
  auto got = context_->format();
  if (got.majorVersion() < 4 || (got.majorVersion() == 4 && got.minorVersion() < 3) || got.profile() != QSurfaceFormat::CoreProfile) {
    failure_ = "OpenGL " + std::to_string(got.majorVersion()) + "." + std::to_string(got.minorVersion()) + " is below 4.3 core";
    return false;
  }
  surface_ = new QOffscreenSurface();
  surface_->setFormat(got);
  surface_->create();
  if (!surface_->isValid() || !context_->makeCurrent(surface_)) {
    failure_ = "the OpenGL context cannot be made current";
    return false;
  }
  ok_ = true;
  auto* f = context_->extraFunctions();
  f->glGenVertexArrays(1, &vao_);
  f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  f->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}

bool GpuContext::makeCurrent() {
  if (!available()) return false;
  if (QOpenGLContext::currentContext() == context_) return true;
  return context_->makeCurrent(surface_);
}

bool GpuContext::software() {
  std::string r = renderer();
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

QOpenGLExtraFunctions* GpuContext::gl() { return context_ ? context_->extraFunctions() : nullptr; }

std::string GpuContext::renderer() {
  if (!makeCurrent()) return {};
  auto* s = gl()->glGetString(GL_RENDERER);
  return s ? reinterpret_cast<const char*>(s) : "";
}

unsigned GpuContext::emptyVertexArray() { return vao_; }

void GpuContext::whenDone(void* fence, std::function<void()> fn) {
  fences_.push_back({fence, std::move(fn)});
  if (!pollTimer_) {
    pollTimer_ = new QTimer();
    pollTimer_->setTimerType(Qt::PreciseTimer);
    pollTimer_->setInterval(1);
    QObject::connect(pollTimer_, &QTimer::timeout, [this] { poll(false); });
  }
  if (!pollTimer_->isActive()) pollTimer_->start();
}

void GpuContext::poll(bool wait) {
  if (fences_.empty() || !makeCurrent()) {
    if (pollTimer_) pollTimer_->stop();
    return;
  }
  auto* f = gl();
  std::vector<std::function<void()>> done;
  for (size_t i = 0; i < fences_.size();) {
    auto sync = static_cast<GLsync>(fences_[i].fence);
    GLenum r = f->glClientWaitSync(sync, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, wait ? 5'000'000'000ull : 0);
    if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED || r == GL_WAIT_FAILED) {
      f->glDeleteSync(sync);
      done.push_back(std::move(fences_[i].fn));
      fences_.erase(fences_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (fences_.empty() && pollTimer_) pollTimer_->stop();
  for (auto& fn : done)
    if (fn) fn();
}
