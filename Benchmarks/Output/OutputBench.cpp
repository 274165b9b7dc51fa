// CPU time per frame of the output's own path (the program picture converted to NV12 on the GPU,
// read back, and encoded with x264 at 1080p30, 6000 kbps, veryfast/zerolatency, no B-frames)
// next to the ffmpeg program doing the same conversion and encoding of the same pictures,
// reported as a ratio (ours / ffmpeg). With a software renderer (Mesa's llvmpipe under
// xvfb-run) the GPU's work is CPU time of this process too and is counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchPeer.h"
#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/ProgramConverter.h"
#include "Output/Encode/TestPattern.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/FFmpeg.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
constexpr int W = 1920, H = 1080, Frames = 90;

using BenchPeer::cpuNow;

// The program picture is on the GPU when the output takes it; putting the test pictures there
// is not part of the path, so the cost of those uploads alone is measured first and taken off.
double uploads(const std::vector<std::vector<uint8_t>>& pics, GpuTexture& tex) {
  double t0 = cpuNow();
  for (const auto& p : pics) {
    tex.upload(p.data());
    if (auto cb = CommandBuffer::make()) cb->waitUntilCompleted();
  }
  return cpuNow() - t0;
}

// Converts (and with an encoder encodes) every picture; CPU seconds a frame.
double ours(const std::vector<std::vector<uint8_t>>& pics, bool encode) {
  auto enc = VideoEncoder::create(W, H, 30, 6000, {"libx264"});
  auto converter = ProgramConverter::make();
  auto tex = GpuTexture::make(W, H);
  if (!enc || !converter || !tex) return 0;
  AvFramePool pool(AV_PIX_FMT_NV12);
  double upload = uploads(pics, *tex);
  double t0 = cpuNow();
  for (int i = 0; i < Frames; ++i) {
    tex->upload(pics[size_t(i)].data());
    auto f = pool.get(W, H);
    auto cb = CommandBuffer::make();
    if (!f || !cb) return 0;
    converter->nv12(*tex, f, *cb, [&, f, i](bool ok) {
      if (ok && encode) enc->encode(f, i / 30.0);
    });
    cb->waitUntilCompleted();
    while (enc->inFlight() >= 7) usleep(200);
  }
  enc->invalidate();
  return (cpuNow() - t0 - upload) / Frames;
}

double peer(const std::vector<std::vector<uint8_t>>& pics) {
  auto prog = FFmpeg::path();
  if (!prog) return 0;
  std::vector<const std::vector<uint8_t>*> blocks;
  for (const auto& p : pics) blocks.push_back(&p);
  return BenchPeer::run(*prog, {"ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                                "1920x1080", "-r", "30", "-i", "pipe:0", "-pix_fmt", "nv12", "-c:v", "libx264", "-preset",
                                "veryfast", "-tune", "zerolatency", "-bf", "0", "-g", "60", "-b:v", "6000k", "-maxrate",
                                "7200k", "-bufsize", "7200k", "-threads", "0", "-f", "null", "-"},
                        blocks) /
         Frames;
}
}  // namespace

static void BM_ConvertEncode1080p30(benchmark::State& state) {
  auto bars = TestPattern::bars(W, H);
  std::vector<std::vector<uint8_t>> pics;
  for (int i = 0; i < Frames; ++i) pics.push_back(BenchPeer::picture(bars, W, H, i));
  double a = 0, b = 0, c = 0;
  for (auto _ : state) {
    c = ours(pics, false);
    a = ours(pics, true);
    b = peer(pics);
  }
  state.counters["convert_ms_per_frame"] = c * 1000;
  state.counters["ours_ms_per_frame"] = a * 1000;
  state.counters["ffmpeg_ms_per_frame"] = b * 1000;
  state.counters["ratio"] = b > 0 ? a / b : 0;
}
BENCHMARK(BM_ConvertEncode1080p30)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchPeer::mainWithGpu(argc, argv); }
