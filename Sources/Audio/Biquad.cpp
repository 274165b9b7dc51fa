#include "Audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {
constexpr double kRate = 48000.0;

const char* const kNames[] = {"lowcut", "lowshelf", "bell", "notch", "highshelf", "highcut"};

BiquadCoefs normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {float(b0 / a0), float(b1 / a0), float(b2 / a0), float(a1 / a0), float(a2 / a0)};
}
}  // namespace

EQBandType EQBand::type(const std::string& name) {
  for (int i = 0; i < 6; ++i)
    if (name == kNames[i]) return EQBandType(i);
  return EQBandType::bell;
}

std::string EQBand::name(EQBandType type) { return kNames[int(type)]; }

BiquadCoefs biquadCoefs(EQBandType type, double f, double q, double gainDb, bool on) {
  if (!(f < 20000)) f = 20000;
  if (f < 20) f = 20;
  if (!(q > 0)) q = 0.71;
  else if (q >= 18) q = 18;
  else q = std::max(q, 0.1);
  bool usesGain = type == EQBandType::lowshelf || type == EQBandType::bell || type == EQBandType::highshelf;
  double g = usesGain ? (std::isnan(gainDb) ? 18.0 : std::clamp(gainDb, -18.0, 18.0)) : 0.0;
  double w0 = 2 * M_PI * f / kRate, s = std::sin(w0), c = std::cos(w0);
  double A = std::pow(10.0, g / 40.0);
  if (!on) {
    type = EQBandType::bell;
    A = 1;
  }
  switch (type) {
    case EQBandType::bell: {
      double alpha = s / (2 * q);
      return normalised(1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
    }
    case EQBandType::notch: {
      double alpha = s / (2 * q);
      return normalised(1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
    }
    case EQBandType::lowshelf:
    case EQBandType::highshelf: {
      double alpha = s / 2 * std::sqrt(2.0);
      double k = 2 * std::sqrt(A) * alpha;
      if (type == EQBandType::lowshelf)
        return normalised(A * ((A + 1) - (A - 1) * c + k), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - k),
                          (A + 1) + (A - 1) * c + k, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - k);
      return normalised(A * ((A + 1) + (A - 1) * c + k), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - k),
                        (A + 1) - (A - 1) * c + k, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - k);
    }
    case EQBandType::lowcut:
    case EQBandType::highcut: {
      // The band's q is a resonance in dB for the cut filters.
      double alpha = s / (2 * std::pow(10.0, q / 20.0));
      if (type == EQBandType::lowcut)
        return normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
      return normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
  }
  return {};
}

double biquadMagnitudeDb(const BiquadCoefs& k, double hz) {
  std::complex<double> z1 = std::polar(1.0, -2 * M_PI * hz / kRate), z2 = z1 * z1;
  std::complex<double> num = double(k.b0) + double(k.b1) * z1 + double(k.b2) * z2;
  std::complex<double> den = 1.0 + double(k.a1) * z1 + double(k.a2) * z2;
  return 20 * std::log10(std::abs(num / den));
}
