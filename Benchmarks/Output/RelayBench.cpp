// The relay's network leg at 6 Mbit/s: a real relay (the ffmpeg child copying the program into
// FLV on a pipe, the program's leg sending it over RTMP) streams 1280x720p30 H.264 at a constant
// 6 Mbit/s, in real time, to a local ffmpeg listener. Reported: CPU seconds a second of the leg's
// thread and of the ffmpeg child in the same run, and their ratio (leg / child).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Output/FFmpeg.h"
#include "Output/FFmpegFeed.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Media/AvPtr.h"

namespace {
constexpr int Seconds = 10, Fps = 30;

double wall() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

int freePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), n);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(fd);
  return ntohs(a.sin_port);
}

pid_t run(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(args[0].c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// CPU seconds a living process has used (user and system), from /proc.
double processCpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(f)), {});
  auto close = s.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Constant-rate H.264 access units (Annex B) made by the ffmpeg program.
std::vector<EncodedFrame> clip(const std::string& ffmpeg) {
  std::string file = "/tmp/vl-relay-bench-" + std::to_string(getpid()) + ".h264";
  pid_t pid = run({ffmpeg, "-v", "error", "-y", "-f", "lavfi", "-i",
                   "testsrc2=s=1280x720:r=30,noise=alls=30:allf=t", "-t", std::to_string(Seconds), "-c:v", "libx264",
                   "-preset", "ultrafast", "-g", "60", "-b:v", "6000k", "-minrate", "6000k", "-maxrate", "6000k",
                   "-bufsize", "3000k", "-x264-params", "nal-hrd=cbr", "-pix_fmt", "yuv420p", "-f", "h264", file});
  int status = 0;
  waitpid(pid, &status, 0);
  std::vector<EncodedFrame> out;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return out;
  Av::Format in(raw);
  auto pkt = Av::packet();
  for (int i = 0; av_read_frame(in.get(), pkt.get()) >= 0; ++i) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(pkt->data, pkt->data + pkt->size);
    out.push_back(EncodedFrame{bytes, double(i) / Fps, (pkt->flags & AV_PKT_FLAG_KEY) != 0});
    av_packet_unref(pkt.get());
  }
  unlink(file.c_str());
  return out;
}
}  // namespace

static void BM_RelayNetworkLeg6Mbps(benchmark::State& state) {
  auto ffmpeg = FFmpeg::path();
  if (!ffmpeg) return state.SkipWithError("no ffmpeg program");
  auto frames = clip(*ffmpeg);
  if (frames.size() < size_t(Seconds * Fps / 2)) return state.SkipWithError("no test clip");
  for (auto _ : state) {
    int port = freePort();
    pid_t listener = run({*ffmpeg, "-nostdin", "-v", "error", "-listen", "1", "-f", "flv", "-i",
                          "rtmp://127.0.0.1:" + std::to_string(port) + "/live/x", "-c", "copy", "-f", "null", "-"});
    usleep(700'000);
    std::string url = "rtmp://127.0.0.1:" + std::to_string(port) + "/live/benchkey";
    auto feed = FFmpegFeed::start(*ffmpeg, RelayManager::outputArgs(json::object(), url), 1280, 720, {}, url);
    if (!feed) return state.SkipWithError("the relay did not start");
    int64_t sent = 0;
    feed->onProgress = [&](const std::map<std::string, std::string>& r) {
      auto it = r.find("total_size");
      if (it != r.end()) sent = std::atoll(it->second.c_str());
    };
    double t0 = wall();
    const int audioPerFrame = AudioChunk::rate / Fps;
    for (size_t i = 0; i < frames.size(); ++i) {
      while (wall() < t0 + double(i) / Fps) {
        QCoreApplication::processEvents();
        usleep(1000);
      }
      feed->video(frames[i]);
      feed->audio(AudioChunk::silent(audioPerFrame, double(i) / Fps));
    }
    double secs = wall() - t0;
    double leg = feed->networkCpuSeconds(), child = processCpu(feed->pid());
    feed->stop(1.0);
    for (double end = wall() + 4; wall() < end && !feed->exited();) {
      QCoreApplication::processEvents();
      usleep(5000);
    }
    ::kill(listener, SIGKILL);
    waitpid(listener, nullptr, 0);
    state.counters["sent_mbit_per_s"] = double(sent) * 8 / 1e6 / secs;
    state.counters["leg_cpu_ms_per_s"] = leg / secs * 1000;
    state.counters["child_cpu_ms_per_s"] = child / secs * 1000;
    state.counters["ratio"] = child > 0 ? leg / child : 0;
  }
}
BENCHMARK(BM_RelayNetworkLeg6Mbps)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
