// CPU time per frame of both studio monitors presenting and reaching the screen (442 x 249 each,
// in a shown window) against the program render of the engine benchmark's four-layer 1080p
// scene, measured in the same iterations, and their ratio (the goal is at most 0.5: watching
// must cost a fraction of rendering). GPU work is waited for inside each measured part. Run
// under a display with OpenGL 4.3 (xvfb-run with Mesa's llvmpipe will do).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <ctime>

#include "../Engine/BenchStudio.h"
#include "Engine/Engine.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Monitor/MonitorView.h"

namespace {
double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Presents both monitors and waits until both frames were shown.
void presentBoth(MonitorView& pvw, MonitorView& pgm) {
  int64_t before = MonitorView::shown;
  pvw.present();
  pgm.present();
  QElapsedTimer wait;
  wait.start();
  while (MonitorView::shown < before + 2 && wait.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}
}  // namespace

void MonitorsAgainstProgram(benchmark::State& state) {
  auto engine = fourLayerEngine();
  if (!engine) {
    state.SkipWithError(("no OpenGL 4.3 context: " + GpuContext::shared().failure()).c_str());
    return;
  }
  engine->tick(Clock::shared().now());
  GpuContext::shared().poll(true);
  TexturePtr program = engine->programTex;

  QWidget window;
  window.resize(1000, 300);
  auto* pvw = new MonitorView([&] { return program; }, &window);
  auto* pgm = new MonitorView([&] { return program; }, &window);
  pvw->setGeometry(12, 28, 442, 249);
  pgm->setGeometry(550, 28, 442, 249);
  window.show();
  presentBoth(*pvw, *pgm);

  double monitors = 0, render = 0;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    engine->tick(Clock::shared().now());
    GpuContext::shared().poll(true);
    double t1 = cpuSeconds();
    presentBoth(*pvw, *pgm);
    GpuContext::shared().poll(true);
    double t2 = cpuSeconds();
    render += t1 - t0;
    monitors += t2 - t1;
  }
  double n = double(state.iterations());
  state.counters["program_ms"] = 1000 * render / n;
  state.counters["monitors_ms"] = 1000 * monitors / n;
  state.counters["ratio"] = render > 0 ? monitors / render : 0;
}
BENCHMARK(MonitorsAgainstProgram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(120);
