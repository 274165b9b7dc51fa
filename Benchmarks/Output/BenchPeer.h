#pragma once
// What the output benchmarks share: their main, this process's CPU clock, the moving test pictures both
// sides encode, and a run of the ffmpeg program fed on its standard input whose CPU time is
// the peer's figure.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Gpu/GpuContext.h"

namespace BenchPeer {

inline double cpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// Colour bars (BGRA, w x h) with a moving grain patch and a sweeping bar for picture `n`.
inline std::vector<uint8_t> picture(const std::vector<uint8_t>& bars, int w, int h, int n) {
  std::vector<uint8_t> p = bars;
  uint32_t seed = uint32_t(n) * 2654435761u + 1u;
  for (int y = h / 3; y < h * 2 / 3; ++y)
    for (int x = w * 2 / 3; x < w; ++x) {
      seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
      uint8_t v = uint8_t(seed % 256);
      uint8_t* px = &p[(size_t(y) * size_t(w) + size_t(x)) * 4];
      px[0] = px[1] = px[2] = v;
    }
  int x0 = (n * 8) % (w - 60);
  for (int y = h * 2 / 3; y < h; ++y) std::memset(&p[(size_t(y) * size_t(w) + size_t(x0)) * 4], 255, 60 * 4);
  return p;
}

// Runs `program` with `args` (args[0] the name), writes every block to its standard input and
// returns the CPU seconds it used; 0 when it could not run or failed.
inline double run(const std::string& program, const std::vector<std::string>& args, const std::vector<const std::vector<uint8_t>*>& blocks) {
  int in[2];
  if (pipe(in) != 0) return 0;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  signal(SIGPIPE, SIG_IGN);
  for (const auto* b : blocks) {
    size_t done = 0;
    while (done < b->size()) {
      ssize_t w = write(in[1], b->data() + done, b->size() - done);
      if (w <= 0) break;
      done += size_t(w);
    }
  }
  close(in[1]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// The benchmarks' main, with the application and GPU context the converter needs.
inline int mainWithGpu(int argc, char** argv) {
  GpuContext::prepareApplication();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace BenchPeer
