// Facts about the analysis ring: whatever the block sizes (odd ones leave a sample pair half
// written), the newest samples come back in order as the mean of left and right.
#include <gtest/gtest.h>

#include <vector>

#include "Audio/AnalysisRing.h"

TEST(AnalysisRing, newestSamplesComeBackInOrderAtAnyBlockSize) {
  struct Case {
    std::vector<int> blocks;
    int count;
  } cases[] = {
      {{1, 1, 1}, 3},  {{3, 5, 7, 1}, 16},         {{1024, 1024, 1024, 1024, 1023}, 4096},
      {{5000}, 4096},  {{4095, 3, 4095, 1}, 4096}, {{2}, 4096},  // more asked than written: zeros first
      {{7, 4096}, 10},
  };
  for (const auto& c : cases) {
    AnalysisRing ring;
    int written = 0;
    for (int n : c.blocks) {
      std::vector<float> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) l[size_t(i)] = float(written + i + 1), r[size_t(i)] = float(written + i + 1) + 2;
      ring.write(l.data(), r.data(), n);
      written += n;
    }
    std::vector<float> out(size_t(c.count), -1.0f);
    ring.recent(c.count, out.data());
    for (int i = 0; i < c.count; ++i) {
      int sample = written - c.count + i + 1;  // 1-based; ≤ 0: never written
      float want = sample > 0 ? float(sample) + 1 : 0.0f;
      ASSERT_EQ(out[size_t(i)], want) << c.blocks.size() << " blocks, " << c.count << " asked, at " << i;
    }
  }
}
