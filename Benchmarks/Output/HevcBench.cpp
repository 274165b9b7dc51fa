// Whether HEVC recording keeps up at 1080p30 (6000 kbps, the recorder's settings): the encoder
// alone as fast as it goes (time to open it, pictures a second, CPU time a picture, the bitrate
// it reached), and a recording fed in real
// time at 30 pictures a second (pictures the writer had to leave out because the encoder was
// behind).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/HevcEncoder.h"
#include "Output/Encode/MediaWriter.h"
#include "Output/Encode/TestPattern.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
constexpr int W = 1920, H = 1080, Kbps = 6000;

double cpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

std::vector<std::shared_ptr<AVFrame>> pictures(AvFramePool& pool, int n) {
  TestPattern pattern;
  std::vector<std::shared_ptr<AVFrame>> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(pool.get(W, H));
    pattern.paint(out.back().get(), i);
  }
  return out;
}
}  // namespace

static void BM_HevcEncode1080p(benchmark::State& state) {
  AvFramePool pool(AV_PIX_FMT_NV12);
  auto pics = pictures(pool, 30);
  const int frames = 150;
  for (auto _ : state) {
    std::string why;
    auto opening = std::chrono::steady_clock::now();
    auto enc = HevcEncoder::open(W, H, Kbps, HevcEncoder::defaultBackends(), &why);
    // Paid on the mux queue at every new file (segments, restarts).
    state.counters["open_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count();
    if (!enc) {
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetLabel(enc->name());
    int64_t bytes = 0;
    auto sink = [&](AVPacket* p) {
      bytes += p->size;
      return true;
    };
    double cpu0 = cpuNow();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) enc->encode(pics[size_t(i % 30)].get(), int64_t(i) * 3000, sink);
    enc->flush(sink);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["pictures_per_s"] = frames / wall;
    state.counters["cpu_ms_per_picture"] = (cpuNow() - cpu0) * 1000 / frames;
    state.counters["kbps"] = double(bytes) * 8 / 1000 / (frames / 30.0);
  }
}
BENCHMARK(BM_HevcEncode1080p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_HevcRecord1080p30(benchmark::State& state) {
  AvFramePool pool(AV_PIX_FMT_NV12);
  auto pics = pictures(pool, 30);
  const int frames = 300;
  char dir[] = "/tmp/hevc-bench-XXXXXX";
  if (!mkdtemp(dir)) return state.SkipWithError("no temporary folder");
  std::string path = std::string(dir) + "/r.mp4";
  for (auto _ : state) {
    std::string why;
    auto w = MediaWriter::openHevc(path, "mp4", W, H, Kbps, 0, HevcEncoder::defaultBackends(), &why);
    if (!w) {
      state.SkipWithError(why.c_str());
      break;
    }
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_until(t0 + std::chrono::microseconds(int64_t(i * 1e6 / 30)));
      w->picture(pics[size_t(i % 30)], i / 30.0);
    }
    w->finish();
    state.counters["dropped"] = double(w->dropped());
    state.counters["dropped_pct"] = 100.0 * double(w->dropped()) / frames;
  }
  ::unlink(path.c_str());
  ::rmdir(dir);
}
BENCHMARK(BM_HevcRecord1080p30)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
