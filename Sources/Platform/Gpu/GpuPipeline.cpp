#include "Platform/Gpu/GpuPipeline.h"

#include <QCoreApplication>
#include <QOpenGLExtraFunctions>
#include <vector>

#include "Platform/Gpu/GpuContext.h"

namespace {
GLuint compile(QOpenGLExtraFunctions* f, GLenum kind, const std::string& source, std::string& error) {
  GLuint s = f->glCreateShader(kind);
  const char* text = source.c_str();
  f->glShaderSource(s, 1, &text, nullptr);
  f->glCompileShader(s);
  GLint ok = 0;
  f->glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    f->glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<size_t>(std::max(n, 1)));
    f->glGetShaderInfoLog(s, n, nullptr, log.data());
    error = log.data();
    f->glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

std::shared_ptr<GpuPipeline> GpuPipeline::make(const std::string& vertexSource, const std::string& fragmentSource, bool blended,
                                               std::string& error) {
  return make(vertexSource, fragmentSource, blended ? Blend::over : Blend::none, error);
}

std::shared_ptr<GpuPipeline> GpuPipeline::make(const std::string& vertexSource, const std::string& fragmentSource, Blend blend,
                                               std::string& error) {
  auto& ctx = GpuContext::shared();
  if (!ctx.makeCurrent()) {
    error = "no OpenGL context";
    return nullptr;
  }
  auto* f = ctx.gl();
  GLuint vs = compile(f, GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return nullptr;
  GLuint fs = compile(f, GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    f->glDeleteShader(vs);
    return nullptr;
  }
  GLuint p = f->glCreateProgram();
  f->glAttachShader(p, vs);
  f->glAttachShader(p, fs);
  f->glLinkProgram(p);
  f->glDeleteShader(vs);
  f->glDeleteShader(fs);
  GLint ok = 0;
  f->glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    f->glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<size_t>(std::max(n, 1)));
    f->glGetProgramInfoLog(p, n, nullptr, log.data());
    error = log.data();
    f->glDeleteProgram(p);
    return nullptr;
  }
  return std::shared_ptr<GpuPipeline>(new GpuPipeline(p, blend));
}

GpuPipeline::GpuPipeline(unsigned program, Blend blend) : program_(program), blend_(blend) {
  static uint64_t serials = 0;  // main thread, like all GL work
  serial_ = ++serials;
}

GpuPipeline::~GpuPipeline() {
  if (!QCoreApplication::instance()) return;
  auto& ctx = GpuContext::shared();
  if (program_ && ctx.makeCurrent()) ctx.gl()->glDeleteProgram(program_);
}

void GpuPipeline::bind() const {
  auto* f = GpuContext::shared().gl();
  f->glUseProgram(program_);
  if (blend_ == Blend::over) {
    f->glEnable(GL_BLEND);
    f->glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f->glBlendEquation(GL_FUNC_ADD);
  } else if (blend_ == Blend::destinationOut) {
    f->glEnable(GL_BLEND);
    f->glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    f->glBlendEquation(GL_FUNC_ADD);
  } else {
    f->glDisable(GL_BLEND);
  }
}
