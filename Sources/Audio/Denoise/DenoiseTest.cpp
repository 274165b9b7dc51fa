#include "Audio/Denoise/DenoiseTest.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Audio/AudioBuses.h"
#include "Audio/AudioChannel.h"
#include "Audio/Denoise/Vldn.h"
#include "Audio/Denoise/Vlgt.h"
#include "Audio/WaveFile.h"
#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace DenoiseTest {
namespace {
constexpr int kBlock = 512;
constexpr int kSkip = 24000;  // the first 0.5 s is not measured

// Writes samples into both sides of the feed as a producer does; a full feed drops the chunk.
void feedChunk(AudioFeed& feed, const float* x, int n) {
  auto at = feed.beginWrite(n, 48000);
  if (!at) return;
  for (int i = 0; i < n; ++i) {
    float* f = feed.frame(*at + i);
    f[0] = f[1] = x[i];
  }
  feed.endWrite(n);
}

double db(double power) { return 10 * std::log10(std::max(1e-20, power)); }

std::string line(const char* format, auto... values) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

struct Classes {
  std::vector<bool> speech, noise;  // per frame
};

Classes classify(const std::vector<float>& clean) {
  size_t frames = clean.size() / 480;
  std::vector<double> p(frames);
  double m = 0;
  for (size_t f = 0; f < frames; ++f) {
    double s = 0;
    for (size_t i = 0; i < 480; ++i) s += double(clean[480 * f + i] * clean[480 * f + i]);
    p[f] = s / 480;
    m = std::max(m, p[f]);
  }
  Classes c{std::vector<bool>(frames), std::vector<bool>(frames)};
  for (size_t f = 0; f < frames; ++f) c.speech[f] = p[f] > 0.01 * m;
  for (size_t f = 50; f < frames; ++f) {
    if (!(p[f] < 0.000001 * m)) continue;
    bool near = false;
    for (size_t g = f - 20; g <= std::min(f + 20, frames - 1) && !near; ++g) near = c.speech[g];
    c.noise[f] = !near;
  }
  for (size_t f = 0; f < std::min<size_t>(50, frames); ++f) c.speech[f] = false;  // not measured
  return c;
}

// Mean square of y(i + d) over the samples i of the chosen frames (only i + d < n counts).
double meanSquare(const std::vector<float>& y, const std::vector<bool>& frames, size_t d) {
  if (y.size() < size_t(kSkip) + 480) return 0;
  double sum = 0;
  size_t count = 0;
  for (size_t f = 50; f < frames.size(); ++f) {
    if (!frames[f]) continue;
    for (size_t i = 480 * f; i < 480 * f + 480 && i + d < y.size(); ++i) {
      sum += double(y[i + d] * y[i + d]);
      ++count;
    }
  }
  return count ? sum / double(count) : 0;
}
}  // namespace

void install() {
  const auto& args = Args::all();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--denoise-test") continue;
    if (i + 2 >= args.size()) return;
    std::string noisy = args[i + 1], clean = args[i + 2];
    std::optional<std::string> folder;
    if (i + 3 < args.size() && args[i + 3].rfind("-", 0) != 0) folder = args[i + 3];
    Dispatch::after(1.0, [noisy, clean, folder] {
      bool ok = run(noisy, clean, folder);
      std::fflush(stdout);
      std::_Exit(ok ? 0 : 1);
    });
    return;
  }
}

std::optional<std::vector<float>> read(const std::string& path) {
  auto sound = WaveFile::read(path);
  if (!sound || sound->rate != 48000) return std::nullopt;
  return std::move(sound->samples);
}

std::pair<std::vector<float>, int64_t> through(const std::vector<float>& x, const std::string& mode, int mix) {
  auto feed = std::make_shared<AudioFeed>("denoise-test-" + mode, 0.5);
  json fx = {{"voice", mode}, {"voiceMode", mode == "off" ? "light" : mode}, {"voiceMix", mix}};
  AudioChannel channel(feed->id, "Test", AudioChannel::Kind::mic, 1.0, false, fx, feed);
  ChannelFx::Context context;
  context.hears = true;
  channel.apply(context);
  AudioBuses buses;
  size_t n = x.size();
  std::vector<float> in(n + 4096, 0.0f);
  std::copy(x.begin(), x.end(), in.begin());
  size_t written = 0;
  for (int chunk : {512, 512, 384}) {
    feedChunk(*feed, in.data() + written, chunk);
    written += size_t(chunk);
  }
  std::vector<float> y;
  y.reserve(n + kBlock);
  int64_t ns = 0;
  while (y.size() < n) {
    buses.clear(kBlock);
    auto t0 = std::chrono::steady_clock::now();
    channel.core->process(kBlock, buses, nullptr);
    ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
    for (int i = 0; i < kBlock; ++i) y.push_back((buses.progL[i] + buses.progR[i]) * 0.5f);
    if (written + kBlock <= in.size()) {
      feedChunk(*feed, in.data() + written, kBlock);
      written += kBlock;
    }
  }
  y.resize(n);
  return {std::move(y), ns};
}

bool run(const std::string& noisyPath, const std::string& cleanPath, const std::optional<std::string>& folder) {
  auto noisy = read(noisyPath), clean = read(cleanPath);
  if (!noisy || !clean || noisy->size() != clean->size()) {
    Log::line("denoise-test: could not read the two 48 kHz files (same length)");
    return false;
  }
  bool ok = true;
  const auto& x = *noisy;
  const auto& c = *clean;
  size_t n = x.size();
  Classes k = classify(c);
  double nin = meanSquare(x, k.noise, 0), sin = meanSquare(x, k.speech, 0);
  double ninDb = nin <= 1e-20 ? -200 : 10 * std::log10(nin), sinDb = db(sin);
  double cs = 0, es = 0;
  for (size_t i = kSkip; i < n; ++i) {
    cs += double(c[i] * c[i]);
    float e = x[i] - c[i];
    es += double(e * e);
  }
  double snrIn = n > size_t(kSkip) ? 10 * std::log10(std::max(1e-20, cs / es)) : NAN;
  Log::line(line("denoise-test: %.1f s, input noise %.1f dBFS, speech %.1f dBFS, SNR %.1f dB", double(n) / 48000, ninDb, sinDb, snrIn));
  struct Run {
    const char* mode;
    int mix;
  };
  for (Run r : {Run{"off", 100}, Run{"light", 100}, Run{"strong", 100}, Run{"light", 50}}) {
    auto [y, ns] = through(x, r.mode, r.mix);
    size_t d = 0;
    double best = 0;
    bool any = false;
    for (size_t m = 0; m <= 3000; ++m) {
      double score = 0;
      for (size_t v = kSkip; v + m < n; v += 7) score += double(y[v + m] * c[v]);
      if (!any || score > best) {
        best = score;
        d = m;
        any = true;
      }
    }
    double nout = meanSquare(y, k.noise, d), sout = meanSquare(y, k.speech, d);
    double reduction = ninDb - db(nout);
    double speech = (sout <= 1e-20 ? -200 : 10 * std::log10(sout)) - sinDb;
    double snrOut = -200;
    if (n > d + size_t(kSkip)) {
      double cc = 0, cy = 0;
      for (size_t i = kSkip; i + d < n; ++i) {
        cc += double(c[i] * c[i]);
        cy += double(c[i] * y[i + d]);
      }
      double g = cy / std::max(1e-20, cc), res = 0;
      for (size_t i = kSkip; i + d < n; ++i) {
        double e = double(y[i + d]) - g * c[i];
        res += e * e;
      }
      snrOut = 10 * std::log10(std::max(1e-20, g * g * cc / (res > 1e-20 ? res : 1e-20)));
    }
    std::string label = r.mix == 100 ? std::string(r.mode) : std::string(r.mode) + "@" + std::to_string(r.mix) + "%";
    double us = double(ns) / 1000 / (100.0 * double(n) / 48000);
    double share = double(ns) / 1e9 / (double(n) / 48000) * 100;
    Log::line(line("denoise-test: %-9s noise reduction %5.1f dB, speech %+5.1f dB, SNR %5.1f dB (%+5.1f), delay %4d samples, "
                   "channel CPU %6.1f µs per 10 ms = %.2f%% of a core",
                   label.c_str(), reduction, speech, snrOut, snrOut - snrIn, int(d), us, share));
    if (folder) {
      std::string file = std::string("denoise-") + r.mode + (r.mix == 100 ? "" : std::to_string(r.mix)) + ".wav";
      std::string path = Files::join(*folder, file);
      if (!WaveFile::write(path, y, 48000)) {
        Log::line("denoise-test: could not write " + path);
        ok = false;
      }
    }
  }
  Log::line(line("denoise-test: model latency %d samples (%.1f ms)", int(vldn_latency()), vldn_latency() / 48.0));
  Log::line(line("denoise-test: strong model latency %d samples (%.1f ms)", int(vlgt_latency()), vlgt_latency() / 48.0));
  return ok;
}
}  // namespace DenoiseTest
