#include "Audio/Denoise/Vldn.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "Audio/Denoise/DenoiseEngine.h"
#include "Audio/Denoise/DryWet.h"
#include "Helpers/Text.h"

struct vldn_state {
  std::unique_ptr<DenoiseEngine> engine;
  DryWet mix;
  vldn_state(std::unique_ptr<DenoiseEngine> e, int latency)
      : engine(std::move(e)), mix(DenoiseEngine::kFrame, latency, 32768.0f) {}
};

extern "C" {

vldn_state* vldn_create_err(char* error, int32_t errorSize) {
  std::string why;
  auto engine = DenoiseEngine::make(DenoiseEngine::active(), &why);
  vldn_state* st = engine ? new (std::nothrow) vldn_state(std::move(engine), vldn_latency()) : nullptr;
  if (!st && error && errorSize > 0) {
    std::string text = Text::cutBytes(why.empty() ? "out of memory" : why, size_t(errorSize - 1));
    std::memcpy(error, text.c_str(), text.size() + 1);
  }
  return st;
}

vldn_state* vldn_create(void) { return vldn_create_err(nullptr, 0); }

void vldn_destroy(vldn_state* st) { delete st; }

int32_t vldn_latency(void) { return DenoiseEngine::kFrame + DenoiseEngine::delay(DenoiseEngine::active()); }

const char* vldn_engine_name(void) { return DenoiseEngine::name(DenoiseEngine::active()); }

void vldn_process(vldn_state* st, float* left, float* right, int32_t frames, int32_t, int32_t reset, float wetFrom,
                  float wetTo, float dryFrom, float dryTo) {
  if (!st || !left || !right || frames < 1) return;
  DenoiseEngine& e = *st->engine;
  if (reset) {
    e.reset();
    st->mix.clear();
  }
  st->mix.process(left, right, frames, wetFrom, wetTo, dryFrom, dryTo, [&](const float* in, float* out) { e.frame(in, out); },
                  [&] { e.reset(); });
}

float vldn_reduction_db(const vldn_state* st) { return st ? st->mix.reductionDb() : 0.0f; }
}
