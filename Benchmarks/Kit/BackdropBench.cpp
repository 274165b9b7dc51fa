// One refresh of a card host's blurred backdrop over a 1440×900 window (the kit gallery under a
// centred sheet), against one full paint of the same window, in one run. The figures to read:
// the refresh's median CPU time as a share of a 60 Hz frame (16.7 ms) and as a ratio to the full
// paint. The refresh runs at most 10 times a second, so its share of the main thread is about a
// sixth of the per-frame share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdio>

#include "Medians.h"

#include "Kit/KitGallery.h"
#include "Kit/ModalOverlay.h"
#include "Kit/SheetBackdrop.h"

namespace {
constexpr int kW = 1440, kH = 900;

struct Window {
  Window() {
    gallery.resize(kW, kH);
    gallery.show();
    overlay = ModalOverlay::present(&gallery, new FlatView, {700, 500});
    QCoreApplication::processEvents();
  }
  KitGallery gallery;
  ModalOverlay* overlay;
};

void BM_BackdropRefresh(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    QImage picture = SheetBackdrop::under(w.overlay);
    benchmark::DoNotOptimize(picture.constBits());
  }
}

void BM_BackdropBlurOnly(benchmark::State& state) {
  QImage quarter(kW / 4, kH / 4, QImage::Format_ARGB32_Premultiplied);
  quarter.fill(Qt::darkCyan);
  for (auto _ : state) {
    QImage copy = quarter;
    SheetBackdrop::blur(copy, 2);
    benchmark::DoNotOptimize(copy.constBits());
  }
}

void BM_WindowFullPaint(benchmark::State& state) {
  Window w;
  QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    w.gallery.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}

BENCHMARK(BM_BackdropRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BackdropBlurOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WindowFullPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = 1000.0 / 60;
  double refresh = reporter.cpuMs["BM_BackdropRefresh"], blur = reporter.cpuMs["BM_BackdropBlurOnly"];
  double full = reporter.cpuMs["BM_WindowFullPaint"];
  if (refresh > 0 && full > 0)
    std::printf("backdrop refresh %dx%d: %.3f ms median CPU (blur %.3f ms), %.1f%% of a 60 Hz frame, %.2fx a full paint of the window (%.3f ms)\n",
                kW, kH, refresh, blur, 100 * refresh / frame, refresh / full, full);
  benchmark::Shutdown();
  return 0;
}
