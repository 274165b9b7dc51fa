#pragma once
// The streaming speech network ("strong" voice cleaning): a complex ratio mask on a
// 512-point STFT at 16 kHz, fed 768 samples at 48 kHz at a time, resampled to 16 kHz and
// back. One instance keeps its recurrent states and histories; it allocates nothing while
// processing. Create and destroy off the render thread.
#include <cstdint>
#include <memory>

struct GtcrnWeights;

extern "C" {
typedef struct gtcrn_state gtcrn_state;
}

// Null without weights or when the transform cannot be made.
gtcrn_state* gtcrn_create(std::shared_ptr<const GtcrnWeights> weights);
extern "C" {
void gtcrn_destroy(gtcrn_state* st);
void gtcrn_reset(gtcrn_state* st);
// 768 samples in, 768 out, delayed by `gtcrn_delay_48k`.
void gtcrn_process_48k(gtcrn_state* st, const float* in, float* out);
// One hop: 256 samples at 16 kHz in and out.
void gtcrn_process(gtcrn_state* st, const float* in, float* out);
int32_t gtcrn_delay_48k(void);
}
