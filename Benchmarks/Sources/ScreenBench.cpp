// Screen capture cost: CPU time per 1920×1080 frame grabbed through the X11 layer and pushed
// into a live source, next to the ffmpeg program's x11grab reading the same Xvfb screen in the
// same run ("ffmpeg_ms" and "ratio", ours over theirs). The bench starts that Xvfb itself.
// Our frames read the server's shared image in place, as ffmpeg's packets do; the copy into
// the GPU upload buffer happens later on the engine's tick and is not counted, as ffmpeg's
// consumer (the null muxer) is not either.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Engine/Sources/LiveSource.h"
#include "Platform/ScreenCapture/ScreenCapture.h"

extern char** environ;

namespace {
constexpr int kW = 1920, kH = 1080;

// One Xvfb of 1920×1080 for the whole run; its display becomes DISPLAY.
struct Screen {
  pid_t pid = 0;
  Screen() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    // A display number no server holds (the low ones may be taken by servers we cannot see).
    int number = 300 + getpid() % 600;
    while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
    std::string display = ":" + std::to_string(number);
    const char* argv[] = {"Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
    // The server's own output goes nowhere, so it never holds the bench's pipes open.
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "Xvfb", &io, nullptr, const_cast<char**>(argv), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&io);
    close(fds[1]);
    char buf[16] = {};
    ssize_t n = pid ? read(fds[0], buf, sizeof buf - 1) : 0;
    close(fds[0]);
    if (n <= 0) return;
    setenv("DISPLAY", (":" + std::to_string(std::atoi(buf))).c_str(), 1);
  }
  ~Screen() {
    if (pid) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
  }
};
Screen& screen() {
  static Screen s;
  return s;
}

double cpu(int who) {
  rusage u{};
  getrusage(who, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds of one ffmpeg x11grab run of `frames` full-screen frames, decoded and dropped.
double ffmpegRun(int frames) {
  std::string cmd = "ffmpeg -hide_banner -loglevel error -nostdin -f x11grab -draw_mouse 1 -framerate 120 -video_size 1920x1080 -i '" +
                    std::string(std::getenv("DISPLAY")) + "' -frames:v " + std::to_string(frames) + " -f null - ";
  double before = cpu(RUSAGE_CHILDREN);
  if (std::system(cmd.c_str()) != 0) return -1;
  return cpu(RUSAGE_CHILDREN) - before;
}

// ffmpeg's CPU a frame, its start-up left out: the difference of a long and a short run.
double ffmpegPerFrame() {
  static const double perFrame = [] {
    double shortRun = ffmpegRun(20), longRun = ffmpegRun(620);
    return shortRun < 0 || longRun < 0 ? -1.0 : (longRun - shortRun) / 600;
  }();
  return perFrame;
}

void ScreenFrameGrabAndPush(benchmark::State& state) {
  if (!screen().pid) return state.SkipWithError("Xvfb could not be started");
  auto grabber = ScreenCapture::openArea(0, 0, kW, kH);
  for (int tries = 0; !grabber && tries < 20; ++tries) {  // a loaded machine may be slow to serve
    usleep(250000);
    grabber = ScreenCapture::openArea(0, 0, kW, kH);
  }
  if (!grabber) return state.SkipWithError(("the X11 screen " + std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)") + " could not be opened").c_str());
  grabber->setCursor(true);  // as a screen source grabs, and as ffmpeg is asked to
  auto pool = FramePool::make(3);
  Source spec;
  spec.id = spec.name = "screen";
  LiveSource source(spec);
  const double start = cpu(RUSAGE_SELF);
  for (auto _ : state) {
    FramePtr f = grabber->grab(*pool);
    if (!f) return state.SkipWithError("grab failed");
    source.push(std::move(f), 0);
  }
  const double ours = (cpu(RUSAGE_SELF) - start) / double(state.iterations());
  const double theirs = ffmpegPerFrame();
  state.counters["ours_ms"] = ours * 1000;
  if (theirs > 0) {
    state.counters["ffmpeg_ms"] = theirs * 1000;
    state.counters["ratio"] = ours / theirs;
  }
}
BENCHMARK(ScreenFrameGrabAndPush)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
}  // namespace

BENCHMARK_MAIN();
