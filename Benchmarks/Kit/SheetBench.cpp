// Presents a filled tool sheet over a 1440×900 window: build, layout and first paint, then
// closes it, in one run. The figure to read: its median CPU time as a share of a 60 Hz frame
// (16.7 ms), printed at the end, next to the same sheet's repaint alone as the peer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <cstdio>

#include "Medians.h"

#include "Kit/GfxSheet.h"
#include "Kit/KitHost.h"
#include "Kit/SheetGallery.h"

namespace {
constexpr int kW = 1440, kH = 900;

QMainWindow& window() {
  static QMainWindow* w = [] {
    auto* main = new QMainWindow;
    main->setCentralWidget(new QWidget);
    main->resize(kW, kH);
    main->show();
    KitHost::mainWindowProvider() = [main] { return static_cast<QWidget*>(main); };
    return main;
  }();
  return *w;
}

void BM_PresentSheet(benchmark::State& state) {
  QWidget* content = window().centralWidget();
  QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    GfxSheet* sheet = SheetGallery::sample();
    sheet->present();
    sheet->entrance().finish();
    target.fill(Qt::black);
    content->render(&target);
    benchmark::DoNotOptimize(target.constBits());
    sheet->closeSheet();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

void BM_RepaintSheet(benchmark::State& state) {
  QWidget* content = window().centralWidget();
  GfxSheet* sheet = SheetGallery::sample();
  sheet->present();
  sheet->entrance().finish();
  QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::black);
    content->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  sheet->closeSheet();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

BENCHMARK(BM_PresentSheet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RepaintSheet)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = 1000.0 / 60;
  double present = reporter.cpuMs["BM_PresentSheet"], repaint = reporter.cpuMs["BM_RepaintSheet"];
  if (present > 0 && repaint > 0)
    std::printf("tool sheet present (build, layout, first paint): %.3f ms median CPU, %.1f%% of a 60 Hz frame; repaint alone %.3f ms (%.1f%%)\n",
                present, 100 * present / frame, repaint, 100 * repaint / frame);
  benchmark::Shutdown();
  return 0;
}
