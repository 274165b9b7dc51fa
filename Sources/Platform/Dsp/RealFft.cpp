#include "Platform/Dsp/RealFft.h"

#include <fftw3.h>

#include <cstring>
#include <mutex>

namespace Dsp {
namespace {
std::mutex& plannerLock() {
  static std::mutex m;
  return m;
}
}  // namespace

RealFft::RealFft(int n) {
  if (!powerOfTwo(n) || n > (1 << 20)) return;
  std::lock_guard<std::mutex> hold(plannerLock());
  time_ = fftwf_alloc_real(size_t(n));
  bins_ = reinterpret_cast<float*>(fftwf_alloc_complex(size_t(n / 2 + 1)));
  if (!time_ || !bins_) return;
  n_ = n;
  std::memset(time_, 0, sizeof(float) * size_t(n));
  std::memset(bins_, 0, sizeof(float) * size_t(n + 2));
  auto* c = reinterpret_cast<fftwf_complex*>(bins_);
  // Estimated plans: measuring would run transforms for seconds at start-up.
  plan_ = fftwf_plan_dft_r2c_1d(n, time_, c, FFTW_ESTIMATE);
  inversePlan_ = fftwf_plan_dft_c2r_1d(n, c, time_, FFTW_ESTIMATE);
}

RealFft::~RealFft() {
  std::lock_guard<std::mutex> hold(plannerLock());
  if (plan_) fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
  if (inversePlan_) fftwf_destroy_plan(static_cast<fftwf_plan>(inversePlan_));
  fftwf_free(time_);
  fftwf_free(bins_);
}

void RealFft::forward() {
  if (valid()) fftwf_execute(static_cast<fftwf_plan>(plan_));
}

void RealFft::inverse() {
  if (valid()) fftwf_execute(static_cast<fftwf_plan>(inversePlan_));
}

}  // namespace Dsp
