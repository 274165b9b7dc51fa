#include "Audio/Denoise/GtcrnWeights.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Model/DataRoot.h"

namespace {
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The ERB filter bank of the network's design: 64 bands over FFT bins 65…256 of a 512-point
// transform at 16 kHz, triangular between band centres evenly spaced on the ERB scale.
void buildErb(std::array<std::array<float, 192>, 64>& erb) {
  auto hz2erb = [](double f) { return 21.4 * std::log10(0.00437 * f + 1); };
  auto erb2hz = [](double e) { return (std::pow(10.0, e / 21.4) - 1) / 0.00437; };
  double lo = hz2erb(65.0 / 512 * 16000), hi = hz2erb(8000);
  int b[64];
  for (int i = 0; i < 64; ++i) b[i] = int(std::lround(erb2hz(lo + (hi - lo) * i / 63) / 16000 * 512));
  std::vector<std::array<double, 257>> m(64);
  for (auto& row : m) row.fill(0);
  for (int j = b[0]; j < b[1]; ++j) m[0][size_t(j)] = (b[1] - j + 1e-12) / (b[1] - b[0] + 1e-12);
  for (int i = 1; i < 63; ++i) {
    for (int j = b[i - 1]; j < b[i]; ++j) m[size_t(i)][size_t(j)] = (j - b[i - 1] + 1e-12) / (b[i] - b[i - 1] + 1e-12);
    for (int j = b[i]; j < b[i + 1]; ++j) m[size_t(i)][size_t(j)] = (b[i + 1] - j + 1e-12) / (b[i + 1] - b[i] + 1e-12);
  }
  for (int j = b[62]; j <= b[63]; ++j) m[63][size_t(j)] = 1 - m[62][size_t(j)];
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 192; ++j) erb[size_t(i)][size_t(j)] = float(std::fabs(m[size_t(i)][size_t(65 + j)]));
}
}  // namespace

void GtcrnWeights::point() {
  const float* p = values.data();
  auto take = [&](int n) {
    const float* at = p;
    p += n;
    return at;
  };
  auto block = [&](Block& b) {
    b.pc1W = take(16 * 24), b.pc1B = take(16), b.pc1A = take(1);
    b.dcW = take(16 * 9), b.dcB = take(16), b.dcA = take(1);
    b.pc2W = take(8 * 16), b.pc2B = take(8);
    b.wih = take(48 * 8), b.whh = take(48 * 16), b.bih = take(48), b.bhh = take(48);
    b.fw = take(8 * 16), b.fb = take(8);
  };
  en0W = take(16 * 9 * 5), en0B = take(16), en0A = take(1);
  en1W = take(16 * 8 * 5), en1B = take(16), en1A = take(1);
  for (auto& b : enc) block(b);
  for (auto& d : dp) {
    for (auto& g : d.intra) g = {take(12 * 8), take(12 * 4), take(12), take(12)};
    for (auto& g : d.inter) g = {take(24 * 8), take(24 * 8), take(24), take(24)};
    d.intraFw = take(256), d.intraFb = take(16), d.intraLw = take(33 * 16), d.intraLb = take(33 * 16);
    d.interFw = take(256), d.interFb = take(16), d.interLw = take(33 * 16), d.interLb = take(33 * 16);
  }
  for (auto& b : dec) block(b);
  de3W = take(16 * 8 * 5), de3B = take(16), de3A = take(1);
  de4W = take(16 * 2 * 5), de4B = take(2);
}

std::shared_ptr<const GtcrnWeights> GtcrnWeights::parse(const std::string& bytes, std::string& error) {
  const size_t want = 12 + size_t(kCount) * 4;
  const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(u, "VLGT", 4) != 0) {
    error = "not a speech model file";
    return nullptr;
  }
  if (le32(u + 4) != kVersion) {
    error = "unknown speech model version " + std::to_string(le32(u + 4));
    return nullptr;
  }
  if (le32(u + 8) != uint32_t(kCount) || bytes.size() != want) {
    error = "the speech model file does not hold 23,089 values";
    return nullptr;
  }
  auto w = std::make_shared<GtcrnWeights>();
  w->values.resize(size_t(kCount));
  for (size_t i = 0; i < size_t(kCount); ++i) {
    uint32_t bits = le32(u + 12 + 4 * i);
    float v;
    std::memcpy(&v, &bits, 4);
    if (!std::isfinite(v)) {
      error = "the speech model file holds a value that is not a number at " + std::to_string(i);
      return nullptr;
    }
    w->values[i] = v;
  }
  w->point();
  buildErb(w->erb);
  return w;
}

std::shared_ptr<const GtcrnWeights> GtcrnWeights::read(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "no speech model file at " + path;
    return nullptr;
  }
  // Read at most one byte more than a valid file holds: a larger file is refused unread.
  std::string bytes(12 + size_t(kCount) * 4 + 1, '\0');
  f.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(f.gcount()));
  return parse(bytes, error);
}

namespace {
struct Shared {
  std::shared_ptr<const GtcrnWeights> weights;
  std::string error;
};
const Shared& loaded() {
  static const Shared s = [] {
    Shared r;
    const char* env = std::getenv("VL_GTCRN_WEIGHTS");
    std::string path = env && *env ? env : DataRoot::dir() + "/models/gtcrn.bin";
    r.weights = GtcrnWeights::read(path, r.error);
    return r;
  }();
  return s;
}
}  // namespace

std::shared_ptr<const GtcrnWeights> GtcrnWeights::shared() { return loaded().weights; }
std::string GtcrnWeights::sharedError() { return loaded().error; }
