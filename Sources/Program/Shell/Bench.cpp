#include "Program/Shell/Bench.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "App/BenchShow.h"
#include "App/CPUMeter.h"
#include "Engine/Engine.h"
#include "Helpers/Png.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace Bench {

namespace {
struct Run {
  std::unique_ptr<Engine> engine;
  CPUMeter meter;
  double t0 = 0, lastTake = 0, lastReport = 0;
  long framesAtReport = 0;
  std::vector<double> samples;
  double seconds = 20;
  size_t videos = 0;
  Timer timer;
};

double now() { return Clock::shared().now(); }

// The program picture goes into a fresh private folder: a fixed name in the shared temporary
// folder could be a link planted by another user.
std::string privatePictureFolder() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "varnlight-bench-XXXXXX").string();
  return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

void finish(Run& r) {
  double average = 0;
  for (double s : r.samples) average += s;
  if (!r.samples.empty()) average /= static_cast<double>(r.samples.size());
  std::string counts;
  for (long c : r.engine->videoFrameCounts()) counts += (counts.empty() ? "" : " ") + std::to_string(c);
  Log::line("decoded frames per video: " + counts);
  QImage picture = r.engine->comp->image(*r.engine->programTex);
  std::string folder = picture.isNull() ? std::string() : privatePictureFolder();
  if (!folder.empty()) {
    std::string path = folder + "/bench-program.png";
    if (writePNG(picture, path)) Log::line("program frame: " + path);
  }
  char line[128];
  std::snprintf(line, sizeof line, "bench result: average CPU %.1f%% (of one core) with %zu videos", average, r.videos);
  Log::line(line);
  QCoreApplication::exit(0);
}

void step(Run& r) {
  double t = now();
  r.engine->tick(t);
  if (t - r.lastTake > 3) {
    r.engine->take();
    r.lastTake = t;
  }
  if (t - r.lastReport >= 2) {
    double load = r.meter.percent();
    double rate = static_cast<double>(r.engine->frameCount - r.framesAtReport) / (t - r.lastReport);
    double elapsed = t - r.t0;
    if (elapsed > 3) r.samples.push_back(load);  // the first seconds are left out of the average
    Log::line(BenchShow::loadLine(elapsed, load, rate));
    r.framesAtReport = r.engine->frameCount;
    r.lastReport = t;
  }
  if (t - r.t0 > r.seconds) finish(r);
}
}  // namespace

int run(double seconds, const std::vector<std::string>& files) {
  const char* size = std::getenv("BENCH_SIZE");
  Studio studio = Studio::fromJSON(BenchShow::make(files, size ? size : "1920x1080"));
  auto engine = Engine::make(studio);
  if (!engine) {
    Log::line("no OpenGL device");
    return 1;
  }
  Run r;
  r.engine = std::move(engine);
  r.seconds = seconds;
  r.videos = files.size();
  r.t0 = r.lastTake = r.lastReport = now();
  Log::line("bench: " + std::to_string(files.size()) + " videos, " + std::to_string(static_cast<long long>(seconds)) + " s, output " +
            std::to_string(studio.width) + "x" + std::to_string(studio.height));
  r.timer.repeat(1.0 / 60.0, [&r] { step(r); });
  int status = QCoreApplication::exec();
  r.timer.stop();
  return status;
}

}  // namespace Bench
