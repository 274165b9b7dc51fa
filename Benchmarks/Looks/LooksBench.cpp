// CPU cost of the person-mask work that runs on its own queue: the guided filter at the mask's
// size, and one whole pass (segmentation by a marker colour, smoothing, filter, room blur).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <random>

#include "Engine/Looks/Guided.h"
#include "Engine/Looks/MaskPass.h"
#include "Platform/Vision/MarkerSegmenter.h"

static void GuidedFilter480x270(benchmark::State& state) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0, 1);
  std::vector<float> guide(480 * 270), mask(256 * 144);
  for (auto& v : guide) v = u(rng);
  for (auto& v : mask) v = u(rng);
  Guided g;
  for (auto _ : state) benchmark::DoNotOptimize(g.run(guide, mask, 256, 144, 480, 270, 7, 0.004));
}
BENCHMARK(GuidedFilter480x270)->Unit(benchmark::kMillisecond);

static void MaskPassWithRoom(benchmark::State& state) {
  QImage img(480, 270, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(90, 110, 120));
  QPainter(&img).fillRect(QRect(180, 60, 120, 210), QColor(255, 0, 255));
  MarkerSegmenter seg(255, 0, 255);
  MaskWork work;
  MaskOptions opts{0.4, 0.5, state.range(0) / 100.0};
  for (auto _ : state) benchmark::DoNotOptimize(MaskPass::run(work, img, opts, seg, QSize(1920, 1080)));
}
BENCHMARK(MaskPassWithRoom)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
