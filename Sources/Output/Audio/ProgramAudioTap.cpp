#include "Output/Audio/ProgramAudioTap.h"

#include <cmath>

#include "Platform/Dispatch/Clock.h"

ProgramAudioTap& ProgramAudioTap::shared() {
  static ProgramAudioTap tap;
  return tap;
}

ProgramAudioTap::ProgramAudioTap() = default;

bool ProgramAudioTap::write(Ring& ring, const float* l, const float* r, int n) {
  int64_t read = ring.r.load(std::memory_order_acquire);
  if (capacity - (ring.wPriv - read) < n) return false;
  for (int i = 0; i < n; ++i) {
    size_t at = size_t((ring.wPriv + i) % capacity) * 2;
    ring.samples[at] = l[i];
    ring.samples[at + 1] = r[i];
  }
  ring.wPriv += n;
  ring.w.store(ring.wPriv, std::memory_order_release);
  return true;
}

void ProgramAudioTap::push(const float* left, const float* right, int n, double host) {
  if (n <= 0 || !enabled.load(std::memory_order_relaxed)) return;
  if (!write(main_, left, right, n)) {
    overflows.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  double end = host > 0 ? host + double(n) / 48000.0 : Clock::shared().now();
  double origin = end - double(main_.wPriv) / 48000.0;
  if (std::fabs(origin - origin_.load(std::memory_order_relaxed)) > 0.001)
    jumpAt_.store(main_.wPriv - n, std::memory_order_relaxed);
  origin_.store(origin, std::memory_order_release);
  lastPush.store(end, std::memory_order_release);
}

void ProgramAudioTap::pushAlt(int row, const float* left, const float* right, int n) {
  if (row < 1 || row > 3 || n <= 0 || !enabled.load(std::memory_order_relaxed)) return;
  write(alt_[row - 1], left, right, n);
}

void ProgramAudioTap::read(Ring& ring, int64_t from, int n, float* out) {
  for (int i = 0; i < n; ++i) {
    size_t at = size_t((from + i) % capacity) * 2;
    out[2 * i] = ring.samples[at];
    out[2 * i + 1] = ring.samples[at + 1];
  }
  ring.r.store(from + n, std::memory_order_release);
}

int ProgramAudioTap::drain(std::vector<float>& out, int most) {
  int64_t w = main_.w.load(std::memory_order_acquire);
  int64_t r = main_.r.load(std::memory_order_relaxed);
  int n = int(std::min<int64_t>(most, w - r));
  if (n <= 0) return 0;
  out.resize(size_t(n) * 2);
  read(main_, r, n, out.data());
  return n;
}

bool ProgramAudioTap::drainAlt(int row, int n, std::vector<float>& out) {
  if (row < 1 || row > 3) return false;
  Ring& ring = alt_[row - 1];
  int64_t w = ring.w.load(std::memory_order_acquire);
  int64_t r = ring.r.load(std::memory_order_relaxed);
  if (w - r < n) return false;
  out.resize(size_t(n) * 2);
  read(ring, r, n, out.data());
  return true;
}

void ProgramAudioTap::skipAlt(int row) {
  if (row < 1 || row > 3) return;
  Ring& ring = alt_[row - 1];
  ring.r.store(ring.w.load(std::memory_order_acquire), std::memory_order_release);
}

void ProgramAudioTap::reset() {
  main_.r.store(main_.w.load(std::memory_order_acquire), std::memory_order_release);
  for (int row = 1; row <= 3; ++row) skipAlt(row);
}
