// The sound-server backend against a real daemon: the device list mirrors the server (outputs
// and inputs, node names as uids, serials as ids, the default output), and a tone played
// through the mixer on the chosen sink is read back from the sink's monitor. Runs from the
// pipewire_device test, which starts a daemon of its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Audio/AudioEngine.h"
#include "Audio/PipeWire/PipeWireBackend.h"
#include "Support/TestSupport.h"

namespace {
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Float stereo samples of a WAV file (the data chunk, or everything after the header when the
// recorder ended before writing the chunk size).
std::vector<float> wavSamples(const std::string& bytes) {
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (bytes.compare(at, 4, "data") == 0) {
      size_t begin = at + 8;
      size_t len = (size == 0 || begin + size > bytes.size()) ? bytes.size() - begin : size;
      std::vector<float> out(len / sizeof(float));
      std::memcpy(out.data(), bytes.data() + begin, out.size() * sizeof(float));
      return out;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// Amplitude (from the RMS) and frequency (from zero crossings) of the left channel in a window.
// The reader follows clock drift by resampling up to 0.5 %, so the pitch may move that much.
struct Tone {
  double amplitude, hz;
};
Tone measure(const std::vector<float>& stereo, size_t from, size_t frames) {
  double sum = 0;
  int crossings = 0;
  for (size_t i = 0; i < frames; ++i) {
    double v = stereo[2 * (from + i)];
    sum += v * v;
    if (i > 0 && (stereo[2 * (from + i - 1)] < 0) != (v < 0)) ++crossings;
  }
  return {std::sqrt(2 * sum / double(frames)), crossings / 2.0 / (double(frames) / 48000)};
}
}  // namespace

TEST(PipeWireDevice, deviceListMirrorsTheServer) {
  std::string sink = env("VL_PIPEWIRE_SINK");
  if (sink.empty()) GTEST_SKIP() << "runs from the pipewire_device test, which starts a daemon of its own";
  std::string error;
  auto backend = PipeWireBackend::connect(error);
  ASSERT_TRUE(backend) << error;
  bool sawSink = false, sawMic = false;
  for (auto& d : backend->devices()) {
    if (d.uid == sink) {
      sawSink = d.output && !d.input && d.name == "Test Sink" && d.id > 0;
    }
    if (d.uid == env("VL_PIPEWIRE_SOURCE")) sawMic = d.input && !d.output && d.name == "Test Microphone";
  }
  EXPECT_TRUE(sawSink);
  EXPECT_TRUE(sawMic);
  EXPECT_FALSE(backend->defaultOutput().empty());
}

TEST(PipeWireDevice, toneThroughTheMixerReachesTheSinkMonitor) {
  std::string sink = env("VL_PIPEWIRE_SINK");
  if (sink.empty()) GTEST_SKIP() << "runs from the pipewire_device test, which starts a daemon of its own";
  std::string error;
  auto backend = PipeWireBackend::connect(error);
  ASSERT_TRUE(backend) << error;

  std::string wav = env("VL_PIPEWIRE_WORK") + "/monitor.wav";
  QProcess recorder;
  recorder.start("pw-record", {"--target", QString::fromStdString(sink), "-P", "{ stream.capture.sink=true }", "--rate",
                               "48000", "--channels", "2", "--format", "f32", QString::fromStdString(wav)});
  ASSERT_TRUE(recorder.waitForStarted(5000));

  AudioEngine engine;
  engine.useBackend(std::move(backend));
  Studio show;
  show.raw["audio"] = {{"inputs", {{{"id", "m"}, {"name", "Tone"}}}}, {"monitor", {{"deviceId", sink}, {"native", true}}}};
  engine.load(show);
  engine.setMonitor(true);
  ASSERT_TRUE(engine.running);
  EXPECT_EQ(engine.outDevice, sink);
  auto feed = engine.channel("m")->core->feed;

  std::atomic<bool> playing{true};
  std::thread writer([&] {
    std::vector<float> chunk(2 * 480);
    int64_t t = 0;
    auto next = std::chrono::steady_clock::now();
    while (playing) {
      for (int i = 0; i < 480; ++i) chunk[size_t(2 * i)] = chunk[size_t(2 * i + 1)] = float(0.5 * std::sin(2 * M_PI * 1000 * double(t + i) / 48000));
      t += 480;
      feed->pushInterleaved(chunk.data(), 480, 2, 48000);
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
  });
  TestSupport::waitUntil([] { return false; }, 3.0);
  playing = false;
  writer.join();
  ::kill(pid_t(recorder.processId()), SIGINT);
  recorder.waitForFinished(5000);
  engine.stopOutput();

  auto samples = wavSamples(TestSupport::readFile(wav));
  size_t frames = samples.size() / 2;
  ASSERT_GT(frames, size_t(48000)) << "the monitor recording is too short";
  // The monitor plays the channel at 0.8 of its 0.5 amplitude. The recording starts before and
  // ends after the tone, so look at its quarter seconds.
  int steady = 0;
  std::string seen;
  for (size_t from = 0; from + 12000 <= frames; from += 12000) {
    Tone t = measure(samples, from, 12000);
    seen += std::to_string(t.amplitude).substr(0, 5) + "@" + std::to_string(int(t.hz)) + " ";
    if (std::fabs(t.amplitude - 0.4) < 0.03 && std::fabs(t.hz - 1000) < 10) ++steady;
  }
  EXPECT_GE(steady, 6) << "amplitude@Hz per quarter second: " << seen;
}
