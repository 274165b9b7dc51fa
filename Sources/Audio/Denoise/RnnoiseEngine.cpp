#include "Audio/Denoise/RnnoiseEngine.h"

#include <dlfcn.h>

namespace {
struct Library {
  void* (*create)(void* model) = nullptr;
  void (*destroy)(void* state) = nullptr;
  int (*init)(void* state, void* model) = nullptr;
  float (*process)(void* state, float* out, const float* in) = nullptr;
  std::string error;
  bool ok() const { return create && destroy && init && process; }
};

// Loaded once and kept for the run: states made from it may live until the end.
const Library& library() {
  static const Library lib = [] {
    Library l;
    void* h = dlopen("librnnoise.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      l.error = std::string("RNNoise is not installed") + (e ? std::string(" (") + e + ")" : "");
      return l;
    }
    l.create = reinterpret_cast<void* (*)(void*)>(dlsym(h, "rnnoise_create"));
    l.destroy = reinterpret_cast<void (*)(void*)>(dlsym(h, "rnnoise_destroy"));
    l.init = reinterpret_cast<int (*)(void*, void*)>(dlsym(h, "rnnoise_init"));
    l.process = reinterpret_cast<float (*)(void*, float*, const float*)>(dlsym(h, "rnnoise_process_frame"));
    if (!l.ok()) l.error = "the RNNoise library lacks its functions";
    return l;
  }();
  return lib;
}
}  // namespace

bool RnnoiseEngine::available() { return library().ok(); }

std::unique_ptr<DenoiseEngine> RnnoiseEngine::make(std::string& error) {
  const Library& lib = library();
  if (!lib.ok()) {
    error = lib.error;
    return nullptr;
  }
  void* state = lib.create(nullptr);
  if (!state) {
    error = "RNNoise could not be started";
    return nullptr;
  }
  return std::unique_ptr<DenoiseEngine>(new RnnoiseEngine(state));
}

RnnoiseEngine::~RnnoiseEngine() { library().destroy(state_); }

void RnnoiseEngine::frame(const float* in, float* out) { library().process(state_, out, in); }

void RnnoiseEngine::reset() { library().init(state_, nullptr); }
