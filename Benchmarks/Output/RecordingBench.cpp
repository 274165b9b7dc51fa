// CPU cost of the per-source recordings, next to the ffmpeg program doing the same work on the
// same input in the same run, as ratios (ours / ffmpeg):
// - an ISO track at 1280x720: the source picture converted to NV12 on the GPU and read back,
//   encoded with x264 (12 Mbit/s, High, key frame every 60, no B-frames, veryfast/zerolatency)
//   and written to a fragmented MP4; CPU milliseconds per track-second (30 pictures);
// - a multitrack stem: stereo float at 48 kHz to AAC at 256 kbit/s in an M4A; CPU milliseconds
//   per second of sound.
// With a software renderer (Mesa's llvmpipe under xvfb-run) the GPU's work is CPU time of this
// process too and is counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchPeer.h"
#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/MediaWriter.h"
#include "Output/Encode/ProgramConverter.h"
#include "Output/Encode/TestPattern.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/FFmpeg.h"
#include "Output/Record/IsoRecorder.h"
#include "Output/Record/MultitrackSession.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace fs = std::filesystem;

namespace {
constexpr int W = 1280, H = 720, Frames = 150;  // 5 track-seconds
constexpr int SoundSecs = 20;

std::string scratch(const std::string& name) { return (fs::temp_directory_path() / ("vl-bench-" + std::to_string(::getpid()) + "-" + name)).string(); }

// One ISO track's path for every picture (or the conversion alone); CPU seconds per track-second.
double isoOurs(const std::vector<std::vector<uint8_t>>& pics, bool encode = true) {
  auto enc = VideoEncoder::create(W, H, int(IsoRecorder::fps), IsoRecorder::kbps, {"libx264"});
  auto converter = ProgramConverter::make();
  auto tex = GpuTexture::make(W, H);
  if (!enc || !converter || !tex) return 0;
  std::string path = scratch("iso.mp4");
  SerialQueue q("iso.write");
  std::unique_ptr<MediaWriter> writer;
  enc->onFrame = [&](const EncodedFrame& f) {
    q.async([&, f] {
      if (!writer && f.key) writer = MediaWriter::open(path, "mp4", W, H, &f, f.pts, nullptr, false);
      if (writer) writer->video(f);
    });
  };
  AvFramePool pool(AV_PIX_FMT_NV12);
  // Putting the test pictures on the GPU is not part of the path: measured alone and taken off.
  double u0 = BenchPeer::cpuNow();
  for (const auto& p : pics) {
    tex->upload(p.data());
    if (auto cb = CommandBuffer::make()) cb->waitUntilCompleted();
  }
  double upload = BenchPeer::cpuNow() - u0;
  double t0 = BenchPeer::cpuNow();
  for (int i = 0; i < Frames; ++i) {
    tex->upload(pics[size_t(i)].data());
    auto f = pool.get(W, H);
    auto cb = CommandBuffer::make();
    if (!f || !cb) return 0;
    converter->nv12(*tex, f, *cb, [&, f, i](bool ok) {
      if (ok && encode) enc->encode(f, i / IsoRecorder::fps);
    });
    cb->waitUntilCompleted();
    while (enc->inFlight() > 3) usleep(200);
  }
  enc->flushQueue();
  q.sync([&] {
    if (writer) writer->finish();
  });
  double cpu = BenchPeer::cpuNow() - t0 - upload;
  ::unlink(path.c_str());
  return cpu / (Frames / IsoRecorder::fps);
}

double isoPeer(const std::vector<std::vector<uint8_t>>& pics) {
  auto prog = FFmpeg::path();
  if (!prog) return 0;
  std::string path = scratch("iso-peer.mp4");
  std::vector<const std::vector<uint8_t>*> blocks;
  for (const auto& p : pics) blocks.push_back(&p);
  double cpu = BenchPeer::run(*prog, {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                                      "1280x720", "-r", "30", "-i", "pipe:0", "-pix_fmt", "nv12", "-c:v", "libx264", "-preset",
                                      "veryfast", "-tune", "zerolatency", "-profile:v", "high", "-bf", "0", "-g", "120",
                                      "-x264-params", "repeat-headers=1:scenecut=0", "-force_key_frames", "expr:eq(mod(n,60),0)",
                                      "-b:v", "12000k", "-maxrate", "14400k", "-bufsize", "14400k", "-an", "-movflags",
                                      "+frag_keyframe+empty_moov+default_base_moof", path},
                              blocks);
  ::unlink(path.c_str());
  return cpu / (Frames / IsoRecorder::fps);
}

std::vector<uint8_t> tone() {
  std::vector<float> s(size_t(48000) * SoundSecs * 2);
  for (size_t i = 0; i < s.size() / 2; ++i) {
    s[2 * i] = float(0.3 * std::sin(2 * M_PI * 440 * double(i) / 48000));
    s[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 1000 * double(i) / 48000));
  }
  std::vector<uint8_t> bytes(s.size() * sizeof(float));
  std::memcpy(bytes.data(), s.data(), bytes.size());
  return bytes;
}

// A stem written the way the multitrack recorder writes it, in drains of 2,400 frames (50 ms).
double stemOurs(const std::vector<uint8_t>& sound) {
  std::string path = scratch("stem.m4a");
  double t0 = BenchPeer::cpuNow();
  auto w = MediaWriter::openAudio(path, MultitrackSession::kbps);
  if (!w) return 0;
  const float* s = reinterpret_cast<const float*>(sound.data());
  const int frames = int(sound.size() / sizeof(float) / 2), piece = 2400;
  for (int at = 0; at < frames; at += piece) w->sound(s + 2 * at, std::min(piece, frames - at), 1.0 + at / 48000.0);
  w->finish();
  double cpu = BenchPeer::cpuNow() - t0;
  ::unlink(path.c_str());
  return cpu / SoundSecs;
}

double stemPeer(const std::vector<uint8_t>& sound) {
  auto prog = FFmpeg::path();
  if (!prog) return 0;
  std::string path = scratch("stem-peer.m4a");
  double cpu = BenchPeer::run(*prog, {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "f32le", "-ar", "48000", "-ac",
                                      "2", "-i", "pipe:0", "-c:a", "aac", "-b:a", "256k", path},
                              {&sound});
  ::unlink(path.c_str());
  return cpu / SoundSecs;
}
}  // namespace

// Runs both sides once and reports their CPU milliseconds per `unit` and the ratio.
template <class Ours, class Peer>
void compare(benchmark::State& state, const std::string& unit, Ours ours, Peer peer, std::function<void()> before = nullptr) {
  double a = 0, b = 0;
  for (auto _ : state) {
    if (before) before();
    a = ours();
    b = peer();
  }
  if (a <= 0 || b <= 0) return state.SkipWithError("a side did not run (no GPU context, encoder or ffmpeg)");
  state.counters["ours_cpu_ms_per_" + unit] = a * 1000;
  state.counters["ffmpeg_cpu_ms_per_" + unit] = b * 1000;
  state.counters["ratio"] = a / b;
}

static void BM_IsoTrack720p30(benchmark::State& state) {
  auto bars = TestPattern::bars(W, H);
  std::vector<std::vector<uint8_t>> pics;
  for (int i = 0; i < Frames; ++i) pics.push_back(BenchPeer::picture(bars, W, H, i));
  // The GPU conversion and read-back alone, which llvmpipe runs on the CPU (ffmpeg's side
  // converts with its own scaler, counted in its figure).
  compare(state, "track_s", [&] { return isoOurs(pics); }, [&] { return isoPeer(pics); },
          [&] { state.counters["convert_cpu_ms_per_track_s"] = isoOurs(pics, false) * 1000; });
}
BENCHMARK(BM_IsoTrack720p30)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_MultitrackStemAac(benchmark::State& state) {
  auto sound = tone();
  compare(state, "s", [&] { return stemOurs(sound); }, [&] { return stemPeer(sound); });
}
BENCHMARK(BM_MultitrackStemAac)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return BenchPeer::mainWithGpu(argc, argv); }
