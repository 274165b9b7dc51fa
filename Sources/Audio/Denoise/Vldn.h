#pragma once
// The channel wrapper of the denoise engine ("light" voice cleaning): stereo float blocks of
// any length at 48 kHz in place; the mono sum goes to the engine in 480-sample frames, the dry
// sound is delayed by the same latency and the two are crossfaded with ramped gains.
// One handle is used by one thread at a time; create and destroy off the render thread.
#include <cstdint>

extern "C" {
typedef struct vldn_state vldn_state;

// Null when no engine can be made; `error` (may be null) gets the reason, cut to `errorSize` − 1.
vldn_state* vldn_create_err(char* error, int32_t errorSize);
vldn_state* vldn_create(void);
void vldn_destroy(vldn_state* st);
// The delay of the denoised and of the dry sound in 48 kHz samples, for this process's engine.
int32_t vldn_latency(void);
// `engine` is the channel's engine code and changes nothing; `reset` non-zero starts again.
void vldn_process(vldn_state* st, float* left, float* right, int32_t frames, int32_t engine, int32_t reset,
                  float wetFrom, float wetTo, float dryFrom, float dryTo);
// The current noise reduction in dB, 0 to 60.
float vldn_reduction_db(const vldn_state* st);
// The engine in use: "rnnoise", "webrtc" or "speex".
const char* vldn_engine_name(void);
}
