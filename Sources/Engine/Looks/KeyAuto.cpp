#include "Engine/Looks/KeyAuto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace KeyAuto {
namespace {
std::array<double, 2> chroma(double r, double g, double b) {
  return {-0.169 * r - 0.331 * g + 0.5 * b + 128, 0.5 * r - 0.419 * g - 0.081 * b + 128};
}

int median(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

std::optional<Pick> pick(const QImage& picture) {
  if (picture.isNull() || picture.width() < 1 || picture.height() < 1) return std::nullopt;
  int H = std::max(1, int(std::lround(double(picture.height()) * 160 / picture.width())));
  QImage small = picture.convertToFormat(QImage::Format_RGBA8888)
                     .scaled(160, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGBA8888);
  std::vector<int> R, G, B;
  for (int y = 0; y < H; ++y) {
    const uint8_t* row = small.constScanLine(y);
    bool topBand = y < 0.1 * H;
    for (int x = 0; x < 160; ++x) {
      if (!topBand && x >= 13 && x < 148) continue;
      R.push_back(row[x * 4]), G.push_back(row[x * 4 + 1]), B.push_back(row[x * 4 + 2]);
    }
  }
  if (R.empty()) return std::nullopt;
  int r = median(R), g = median(G), b = median(B);
  if (std::max({r, g, b}) - std::min({r, g, b}) < 40) return std::nullopt;
  auto key = chroma(r, g, b);
  std::vector<double> d(R.size());
  for (size_t i = 0; i < R.size(); ++i) {
    auto c = chroma(R[i], G[i], B[i]);
    d[i] = std::hypot(c[0] - key[0], c[1] - key[1]) / 255.0;
  }
  std::sort(d.begin(), d.end());
  double p90 = d[size_t(double(d.size()) * 0.9)];
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", r, g, b);
  return Pick{hex, std::clamp(2 * p90 + 0.06, 0.2, 0.7)};
}
}  // namespace KeyAuto
