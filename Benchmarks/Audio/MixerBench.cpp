// CPU time to render one 1024-frame slice of 16 channels with equaliser, compressor and gate
// on, without and with "light" voice cleaning, as a share of the slice's real time (21.3 ms):
// "share" below 1 keeps up, and the smaller the figure the more headroom the output thread
// has. The goal without voice cleaning: all 16 channels within 0.02 (2 % of one core).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Audio/AudioChannel.h"
#include "Audio/Mixer.h"

namespace {
constexpr int kSlice = 1024;

struct Bench {
  Mixer mixer;
  std::vector<std::unique_ptr<AudioChannel>> channels;
  std::vector<float> chunk = std::vector<float>(kSlice * 2);
  std::vector<float> outL = std::vector<float>(kSlice), outR = std::vector<float>(kSlice);
  int64_t t = 0;

  Bench(int count, bool denoise) {
    json fx = {{"comp", true}, {"gate", true}, {"hpf", true}, {"low", 2}, {"mid", -3}, {"high", 4}, {"pan", 15}};
    if (denoise) fx["voice"] = "light";
    MixTable table;
    for (int i = 0; i < count; ++i) {
      auto feed = std::make_shared<AudioFeed>("bench" + std::to_string(i), 1.5);
      channels.push_back(std::make_unique<AudioChannel>("c" + std::to_string(i), "C", AudioChannel::Kind::mic, 1, false, fx, feed));
      channels.back()->apply({});
      table.channels.push_back({channels.back()->core, nullptr});
    }
    mixer.publish(std::make_shared<MixTable>(table));
    mixer.limOn = true;
    mixer.monLevT = 1;
    for (int i = 0; i < 4; ++i) feed();
    // Pan, gate and compressor settle first: the figure is the steady state, not the first blocks' ramps.
    for (int i = 0; i < 24; ++i) {
      feed();
      mixer.render(outL.data(), outR.data(), kSlice, 0);
    }
  }
  void feed() {
    for (int i = 0; i < kSlice; ++i) chunk[size_t(2 * i)] = chunk[size_t(2 * i + 1)] = float(0.3 * std::sin(0.06 * double(t + i)));
    t += kSlice;
    for (auto& c : channels) c->core->feed->pushInterleaved(chunk.data(), kSlice, 2, 48000);
  }
};

// The measured call on its own, so an instruction count can be taken of the timed slices only
// (valgrind --tool=callgrind --toggle-collect='*renderTimed*'), without the settling ones.
[[gnu::noinline]] void renderTimed(Bench& b) { b.mixer.render(b.outL.data(), b.outR.data(), kSlice, 0); }

void renderSlice(benchmark::State& state) {
  Bench b(int(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    b.feed();
    state.ResumeTiming();
    renderTimed(b);
    benchmark::DoNotOptimize(b.outL.data());
  }
  double slice = double(kSlice) / 48000.0;
  state.counters["share"] =
      benchmark::Counter(double(state.iterations()) * slice, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(renderSlice)->ArgNames({"channels", "denoise"})->Args({16, 0})->Args({16, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
