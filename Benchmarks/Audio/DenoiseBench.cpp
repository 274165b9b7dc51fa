// Processor time of the voice-cleaning engines per real-time second of one channel, on the
// same 60 s of noisy speech-like sound, next to the ffmpeg program's afftdn denoiser in the
// same run (its child CPU time): a ratio below 1 means cheaper than afftdn.
// The network runs on the weights of VL_GTCRN_WEIGHTS when set, else on seeded values.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Audio/Denoise/DenoiseEngine.h"
#include "Audio/Denoise/Vlgt.h"
#include "Audio/WaveFile.h"

namespace {
constexpr int kSeconds = 60;
constexpr int kN = 48000 * kSeconds;

std::vector<float> sound() {
  std::mt19937 rng(1);
  std::normal_distribution<float> g(0, 1);
  std::vector<float> x(kN);
  for (int i = 0; i < kN; ++i) {
    double syllable = std::pow(std::sin(M_PI * i / 9600.0), 2);
    double voice = 0.2 * std::sin(2 * M_PI * 140 * i / 48000.0) + 0.1 * std::sin(2 * M_PI * 280 * i / 48000.0);
    x[size_t(i)] = float(syllable * voice + 0.03 * g(rng));
  }
  return x;
}

double cpuNow() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds the ffmpeg program spends on afftdn over the file; −1 when it cannot run.
double afftdn(const std::string& wav) {
  const char* env = std::getenv("VARNLIGHT_FFMPEG");
  std::string ffmpeg = env && *env ? env : "ffmpeg";
  pid_t pid = fork();
  if (pid == 0) {
    execlp(ffmpeg.c_str(), ffmpeg.c_str(), "-hide_banner", "-loglevel", "error", "-threads", "1", "-i", wav.c_str(), "-af",
           "afftdn", "-f", "null", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (pid < 0 || wait4(pid, &status, 0, &use) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

std::string seededWeights(const std::string& dir) {
  std::string path = dir + "/gtcrn-seeded.bin";
  std::string b = "VLGT";
  for (uint32_t v : {1u, 23089u})
    for (int k = 0; k < 4; ++k) b.push_back(char((v >> (8 * k)) & 0xFF));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-0.2f, 0.2f);
  for (int i = 0; i < 23089; ++i) {
    float f = u(rng);
    uint32_t x;
    std::memcpy(&x, &f, 4);
    for (int k = 0; k < 4; ++k) b.push_back(char((x >> (8 * k)) & 0xFF));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
  }
  return path;
}
}  // namespace

int main() {
  char tmpl[] = "/tmp/vl-denoise-bench-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  std::string dir = tmpl;
  auto x = sound();
  std::string wav = dir + "/noisy.wav";
  if (!WaveFile::write(wav, x, 48000)) return 1;
  double ref = afftdn(wav);
  std::printf("denoise bench: %d s of mono sound at 48 kHz; CPU ms per real-time second of one channel\n", kSeconds);
  auto report = [&](const char* name, double cpu) {
    double perSecond = cpu / kSeconds * 1000;
    if (ref > 0) std::printf("  %-22s %7.2f ms/s  (%.2f x afftdn)\n", name, perSecond, cpu / ref);
    else std::printf("  %-22s %7.2f ms/s\n", name, perSecond);
  };
  if (ref > 0) report("ffmpeg afftdn", ref);
  else std::printf("  ffmpeg afftdn          not run (no ffmpeg program)\n");

  std::vector<float> in(480), out(480);
  for (auto kind : {DenoiseEngine::Kind::rnnoise, DenoiseEngine::Kind::webrtc, DenoiseEngine::Kind::speex}) {
    std::string why;
    auto e = DenoiseEngine::make(kind, &why);
    if (!e) {
      std::printf("  %-22s not available (%s)\n", DenoiseEngine::name(kind), why.c_str());
      continue;
    }
    double t0 = cpuNow();
    for (int at = 0; at + 480 <= kN; at += 480) {
      for (int i = 0; i < 480; ++i) in[size_t(i)] = x[size_t(at + i)] * 32768;
      e->frame(in.data(), out.data());
    }
    report(DenoiseEngine::name(kind), cpuNow() - t0);
  }

  const char* given = std::getenv("VL_GTCRN_WEIGHTS");
  bool real = given && *given;
  std::string weights = real ? given : seededWeights(dir);
  if (vlgt_state* g = vlgt_create_from(weights.c_str())) {
    std::vector<float> l(x), r(x);
    double t0 = cpuNow();
    for (int at = 0; at < kN; at += 512) vlgt_process(g, l.data() + at, r.data() + at, std::min(512, kN - at), at == 0, 1, 1, 0, 0);
    report(real ? "strong (network)" : "strong (seeded values)", cpuNow() - t0);
    vlgt_destroy(g);
  } else {
    std::printf("  strong                 not available (no valid weights)\n");
  }
  std::remove(wav.c_str());
  std::remove((dir + "/gtcrn-seeded.bin").c_str());
  rmdir(dir.c_str());
  return 0;
}
