// CPU time of one engine tick that renders preview and program (every tick, as when the
// output asks for it) of a 1080p scene with four picture layers in a 2 x 2 grid over a
// gradient, drawn in full every tick, against the same tick when nothing changed (the
// renders are skipped). The GPU work is waited for inside the measured tick, so queued frames cannot
// hide it. Run it under a display with OpenGL 4.3 (xvfb-run with Mesa's llvmpipe will do).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "Engine/Engine.h"
#include "BenchStudio.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"

namespace {

void tickLoop(benchmark::State& state, bool full) {
  auto engine = fourLayerEngine();
  if (!engine) {
    state.SkipWithError(("no OpenGL 4.3 context: " + GpuContext::shared().failure()).c_str());
    return;
  }
  engine->previewEveryTick = true;
  engine->comp->fullRenders = full;
  engine->tick(Clock::shared().now());
  GpuContext::shared().poll(true);
  for (auto _ : state) {
    engine->tick(Clock::shared().now());
    GpuContext::shared().poll(true);
  }
}
void EngineTick(benchmark::State& state) { tickLoop(state, true); }
void EngineTickUnchanged(benchmark::State& state) { tickLoop(state, false); }
BENCHMARK(EngineTick)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EngineTickUnchanged)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
