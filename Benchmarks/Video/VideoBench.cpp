// Decoding cost of full-HD video: CPU time per decoded and converted 1080p30 H.264 frame, and
// the CPU time of one 1/30 s engine tick while four full-HD videos play at once (the decode
// threads' work over the tick plus the main thread's frame pick-up). The clip is made by the
// ffmpeg program at start.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaDecoder.h"
#include "Platform/Media/MediaPlayer.h"

namespace {
const std::string& clip() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/vl-bench-video-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) throw std::runtime_error("no temporary folder");
    std::string out = std::string(dir) + "/full-hd.mp4";
    std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1920x1080:r=30:d=12 "
                      "-c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p '" + out + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("ffmpeg could not make the clip");
    return out;
  }();
  return path;
}

void DecodeFullHdFrame(benchmark::State& state) {
  std::string err;
  MediaDecoder::Options o;
  o.sound = false;
  auto dec = MediaDecoder::open(clip(), o, &err);
  if (!dec) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) {
    MediaDecoder::Got got;
    while ((got = dec->next()) == MediaDecoder::Got::Sound) {
    }
    if (got != MediaDecoder::Got::Picture) {
      state.PauseTiming();
      dec->seek(0);
      state.ResumeTiming();
      continue;
    }
    benchmark::DoNotOptimize(dec->convert());
  }
  state.SetLabel(dec->info().hardware ? "VAAPI" : "software");
}
BENCHMARK(DecodeFullHdFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void FourFullHdVideosOneTick(benchmark::State& state) {
  std::vector<std::unique_ptr<MediaPlayer>> players;
  for (int i = 0; i < 4; ++i) players.push_back(std::make_unique<MediaPlayer>(clip(), MediaPlayer::Options{}, nullptr));
  for (auto& p : players) {
    while (p->state() == MediaPlayer::State::Opening) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    p->setEnd(0);
    p->play();
  }
  long shown = 0;
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // One tick: each video hands over the frame due now; the decode threads work meanwhile.
    next += std::chrono::microseconds(33333);
    std::this_thread::sleep_until(next);
    double host = HostTime::now();
    for (auto& p : players) {
      if (p->rate() == 0) {  // reached the end: go round again
        p->seek(0);
        p->play();
      }
      if (p->frameFor(p->time(host))) ++shown;
    }
    QCoreApplication::processEvents();
  }
  state.counters["frames/tick"] = benchmark::Counter(double(shown) / state.iterations());
}
BENCHMARK(FourFullHdVideosOneTick)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(180);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the players hand their completions to the main queue
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
