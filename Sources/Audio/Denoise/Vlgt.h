#pragma once
// The channel wrapper of the speech network ("strong" voice cleaning): the same contract as
// the denoise wrapper (Vldn.h), in 768-sample blocks for the network. Without valid weights
// there is no engine: `vlgt_create` returns null and the channel passes unprocessed.
#include <cstdint>

extern "C" {
typedef struct vlgt_state vlgt_state;

// Null without weights (VL_GTCRN_WEIGHTS, else models/gtcrn.bin in the data folder).
vlgt_state* vlgt_create(void);
// The same with the weights of one file (tests, benchmarks, the denoise check).
vlgt_state* vlgt_create_from(const char* weightsPath);
void vlgt_destroy(vlgt_state* st);
// 1658: the network's 890 plus one 768-sample block.
int32_t vlgt_latency(void);
void vlgt_process(vlgt_state* st, float* left, float* right, int32_t frames, int32_t reset, float wetFrom, float wetTo,
                  float dryFrom, float dryTo);
float vlgt_reduction_db(const vlgt_state* st);
// Whether the run's weights loaded, so "strong" can be offered.
int32_t vlgt_available(void);
}
