// CPU time per frame of both studio monitors presenting and reaching the screen (442 x 249 each,
// in a shown window) against the program render of the engine benchmark's four-layer 1080p
// scene, measured in the same iterations, and their ratio (the goal is at most 0.5: watching
// must cost a fraction of rendering). Two cases: the GL widgets real GPUs get, and the raster
// monitors software renderers get (scaled and read back on the GPU). GPU work is waited for
// inside each measured part. Run under a display with OpenGL 4.3 (xvfb-run with Mesa's llvmpipe
// will do).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <ctime>
#include <functional>

#include "../Engine/BenchStudio.h"
#include "Engine/Engine.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Monitor/MonitorImage.h"
#include "Studio/Monitor/MonitorView.h"

namespace {
double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Presents both monitors and waits until both frames were shown.
template <class View>
void presentBoth(View& pvw, View& pgm) {
  int64_t before = MonitorView::shown;
  pvw.present();
  pgm.present();
  QElapsedTimer wait;
  wait.start();
  while (MonitorView::shown < before + 2 && wait.elapsed() < 2000) {
    GpuContext::shared().poll(false);
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

template <class View>
void monitorsAgainstProgram(benchmark::State& state, const std::function<View*(std::function<TexturePtr()>, Engine&, QWidget&)>& make) {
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
  View* pvw = make([&] { return program; }, *engine, window);
  View* pgm = make([&] { return program; }, *engine, window);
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
}  // namespace

void MonitorsAgainstProgram(benchmark::State& state) {
  monitorsAgainstProgram<MonitorView>(state, [](auto source, Engine&, QWidget& window) { return new MonitorView(source, &window); });
}
BENCHMARK(MonitorsAgainstProgram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(120);

void RasterMonitorsAgainstProgram(benchmark::State& state) {
  monitorsAgainstProgram<MonitorImage>(state, [](auto source, Engine& engine, QWidget& window) {
    return new MonitorImage([&engine] { return engine.comp.get(); }, source, &window);
  });
}
BENCHMARK(RasterMonitorsAgainstProgram)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(120);
