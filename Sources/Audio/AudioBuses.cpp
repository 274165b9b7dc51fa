#include "Audio/AudioBuses.h"

#include <cstring>

AudioBuses::AudioBuses() : storage_(new float[size_t(kMax) * 24]()) {
  float* base = storage_.get();
  float** named[] = {&progL, &progR, &monL, &monR, &dirL, &dirR, &pvwL, &pvwR, &cueL,
                     &cueR,  &meetL, &meetR, &gstL, &gstR, &talkL, &talkR, &tmpL, &tmpR};
  int i = 0;
  for (float** b : named) *b = base + size_t(kMax) * size_t(i++);
  for (int k = 0; k < 3; ++k) {
    altL[size_t(k)] = base + size_t(kMax) * size_t(i++);
    altR[size_t(k)] = base + size_t(kMax) * size_t(i++);
  }
  for (int k = 0; k < 16; ++k) all[size_t(k)] = *named[k];
  for (int k = 0; k < 3; ++k) {
    all[size_t(16 + k)] = altL[size_t(k)];
    all[size_t(19 + k)] = altR[size_t(k)];
  }
}

void AudioBuses::clear(int n) {
  for (float* b : all) std::memset(b, 0, sizeof(float) * size_t(n));
}
