#include "Audio/Denoise/Vlgt.h"

#include <memory>
#include <new>
#include <string>

#include "Audio/Denoise/DryWet.h"
#include "Audio/Denoise/Gtcrn.h"
#include "Audio/Denoise/GtcrnWeights.h"

namespace {
constexpr int kBlock = 768;
}

struct vlgt_state {
  gtcrn_state* model;
  DryWet mix;
  explicit vlgt_state(gtcrn_state* m) : model(m), mix(kBlock, vlgt_latency(), 1.0f) {}
  ~vlgt_state() { gtcrn_destroy(model); }
};

namespace {
vlgt_state* wrap(std::shared_ptr<const GtcrnWeights> weights) {
  gtcrn_state* m = gtcrn_create(std::move(weights));
  if (!m) return nullptr;
  auto* st = new (std::nothrow) vlgt_state(m);
  if (!st) gtcrn_destroy(m);
  return st;
}
}  // namespace

extern "C" {
vlgt_state* vlgt_create(void) { return wrap(GtcrnWeights::shared()); }

vlgt_state* vlgt_create_from(const char* path) {
  std::string error;
  return path ? wrap(GtcrnWeights::read(path, error)) : nullptr;
}

void vlgt_destroy(vlgt_state* st) { delete st; }

int32_t vlgt_latency(void) { return gtcrn_delay_48k() + kBlock; }

int32_t vlgt_available(void) { return GtcrnWeights::shared() ? 1 : 0; }

void vlgt_process(vlgt_state* st, float* left, float* right, int32_t frames, int32_t reset, float wetFrom, float wetTo,
                  float dryFrom, float dryTo) {
  if (!st || !left || !right || frames < 1) return;
  if (reset) {
    gtcrn_reset(st->model);
    st->mix.clear();
  }
  st->mix.process(
      left, right, frames, wetFrom, wetTo, dryFrom, dryTo, [&](const float* in, float* out) { gtcrn_process_48k(st->model, in, out); },
      [&] { gtcrn_reset(st->model); });
}

float vlgt_reduction_db(const vlgt_state* st) { return st ? st->mix.reductionDb() : 0.0f; }
}
