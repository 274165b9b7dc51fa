// CPU cost of person segmentation on one core: one inference of each network, and the whole
// mask pass of one camera (the network on the 480-wide copy PersonMask hands over, smoothing,
// guided filter, optional room blur). `core_share` is that pass at 15 masks a second as a share
// of one core; the goal for a 1080p30 camera is at most 0.25.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <cstdio>

#include "Engine/Looks/MaskPass.h"
#include "Platform/Vision/SelfieSegmenter.h"

namespace {
const std::string kModels = std::string(VL_NPM_DIR) + "/@mediapipe/selfie_segmentation";

std::unique_ptr<TfliteGraph> graph(const char* file) {
  std::string why;
  auto model = TfliteModel::load(kModels + "/" + file, &why);
  auto g = model ? TfliteGraph::make(*model, &why) : nullptr;
  if (!g) std::fprintf(stderr, "bench_vision: %s\n", why.c_str());
  return g;
}

void runNetwork(benchmark::State& state, const char* file) {
  auto g = graph(file);
  if (!g) return state.SkipWithError("segmentation models not installed");
  auto s = g->inputShape();
  for (int64_t i = 0; i < s.count(); ++i) g->input()[i] = float(i % 251) / 251;
  for (auto _ : state) {
    g->run();
    benchmark::DoNotOptimize(g->output()[0]);
  }
}

void SquareNetwork256x256(benchmark::State& state) { runNetwork(state, SelfieSegmenter::kSquareFile); }
void WideNetwork256x144(benchmark::State& state) { runNetwork(state, SelfieSegmenter::kWideFile); }

// What the mask queue does per mask for a 1920 x 1080 camera.
void PersonKeyPass1080p(benchmark::State& state) {
  std::string why;
  auto seg = SelfieSegmenter::open(kModels, &why);
  if (!seg) return state.SkipWithError("segmentation models not installed");
  QImage img(480, 270, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(90, 110, 120));
  QPainter p(&img);
  p.fillRect(QRect(180, 60, 120, 210), QColor(200, 160, 140));
  p.end();
  MaskWork work;
  MaskOptions opts{0.4, 0.5, state.range(0) / 100.0};
  for (auto _ : state) benchmark::DoNotOptimize(MaskPass::run(work, img, opts, *seg, QSize(1920, 1080)));
  // 15 masks a second: the CPU time of 15 passes per second of wall clock.
  state.counters["core_share"] =
      benchmark::Counter(double(state.iterations()) / 15, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(SquareNetwork256x256)->Unit(benchmark::kMillisecond);
BENCHMARK(WideNetwork256x144)->Unit(benchmark::kMillisecond);
BENCHMARK(PersonKeyPass1080p)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
