// A stand-in for the RNNoise library with its calling convention: frames of 480 floats in
// the 16-bit range. It returns its input halved and two frames late (the real library's
// analysis delay), so a wrapper that lines up the dry path shows it. A frame whose first
// sample is exactly 12345 comes back as NaN. Extra functions let tests see what arrived.
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {

#define DELAY 960

struct DenoiseState {
  float hist[DELAY];
  int pos;
};

static float peak_in;
static int inits;

DenoiseState *rnnoise_create(void *model) {
  (void)model;
  return static_cast<DenoiseState *>(calloc(1, sizeof(DenoiseState)));
}

void rnnoise_destroy(DenoiseState *st) { free(st); }

int rnnoise_init(DenoiseState *st, void *model) {
  (void)model;
  memset(st, 0, sizeof *st);
  inits++;
  return 0;
}

float rnnoise_process_frame(DenoiseState *st, float *out, const float *in) {
  int i;
  for (i = 0; i < 480; i++) {
    float x = in[i];
    if (std::fabs(x) > peak_in) peak_in = std::fabs(x);
    out[i] = st->hist[st->pos] * 0.5f;
    st->hist[st->pos] = x;
    st->pos = (st->pos + 1) % DELAY;
  }
  if (in[0] == 12345.0f)
    for (i = 0; i < 480; i++) out[i] = std::nanf("");
  return 0.5f;
}

float rnnoise_double_peak(void) { return peak_in; }
int rnnoise_double_inits(void) { return inits; }
void rnnoise_double_clear(void) { peak_in = 0; inits = 0; }
}
