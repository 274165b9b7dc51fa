#include "Output/Relay/NetworkLeg.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "Platform/Dispatch/Workers.h"
#include "Platform/Media/AvPtr.h"

namespace {
// The leg whose thread is running now: library log lines written on that thread belong to it.
thread_local NetworkLeg* current = nullptr;

int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isRtmp(const std::string& url) {
  std::string scheme = url.substr(0, url.find("://"));
  for (auto& c : scheme) c = char(std::tolower((unsigned char)c));
  return scheme == "rtmp" || scheme == "rtmps";
}
}  // namespace

int networkLegInterrupt(void* opaque) {
  auto* leg = static_cast<NetworkLeg*>(opaque);
  int64_t now = steadyNs();
  return leg->stop_.load() || now > leg->deadlineNs_.load() || now > leg->finishByNs_.load();
}

// Lines of a leg's thread go to that leg (warnings and errors, as the ffmpeg program shows them);
// every other thread keeps the library's own handling.
void networkLegLog(void* avcl, int level, const char* fmt, va_list vl) {
  NetworkLeg* leg = current;
  if (!leg) return av_log_default_callback(avcl, level, fmt, vl);
  if (level > AV_LOG_WARNING || leg->quiet()) return;
  char line[1024];
  av_log_format_line2(avcl, level, fmt, vl, line, sizeof line, &leg->printPrefix_);
  leg->partial_ += line;
  size_t nl;
  while ((nl = leg->partial_.find('\n')) != std::string::npos) {
    std::string one = leg->partial_.substr(0, nl);
    leg->partial_.erase(0, nl + 1);
    if (one.find_first_not_of(" \t\r") != std::string::npos) leg->say(one);
  }
}

std::shared_ptr<NetworkLeg> NetworkLeg::start(int fd, std::string url,
                                              std::function<void(const std::string&)> onLine, std::function<void()> onEnd) {
  static std::once_flag hooked;
  std::call_once(hooked, [] { av_log_set_callback(networkLegLog); });
  std::shared_ptr<NetworkLeg> leg(new NetworkLeg());
  leg->fd_ = fd;
  leg->wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  leg->url_ = std::move(url);
  leg->rtmp_ = isRtmp(leg->url_);
  leg->onLine_ = std::move(onLine);
  leg->onEnd_ = std::move(onEnd);
  // The thread holds the leg until it ends, so a stop never waits for a connection to give up;
  // `Workers` joins it then, and stops it at quit.
  Workers::adopt(Worker("network leg", [leg] { leg->run(); }), [weak = std::weak_ptr<NetworkLeg>(leg)] {
    if (auto l = weak.lock()) l->stop();
  });
  return leg;
}

NetworkLeg::~NetworkLeg() {
  if (fd_ >= 0) ::close(fd_);
  if (wake_ >= 0) ::close(wake_);
}

void NetworkLeg::stop() {
  if (stop_.exchange(true)) return;
  uint64_t one = 1;
  if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
}

void NetworkLeg::finish(double seconds) {
  int64_t by = steadyNs() + int64_t(seconds * 1e9);
  if (by < finishByNs_.load()) finishByNs_ = by;
}

double NetworkLeg::cpuSeconds() const { return double(cpuNs_.load()) / 1e9; }

void NetworkLeg::countCpu() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  cpuNs_ = int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool NetworkLeg::quiet() const { return stop_.load() || finishByNs_.load() != INT64_MAX; }

void NetworkLeg::say(const std::string& line) {
  if (onLine_) onLine_(line);
}

void NetworkLeg::run() {
  current = this;
  deadlineNs_ = steadyNs() + int64_t(openTimeout * 1e9);
  AVIOInterruptCB interrupt{networkLegInterrupt, this};
  AVDictionary* options = nullptr;
  if (rtmp_) av_dict_set(&options, "tcp_nodelay", "1", 0);
  AVIOContext* io = nullptr;
  int err = avio_open2(&io, url_.c_str(), AVIO_FLAG_WRITE, &interrupt, &options);
  av_dict_free(&options);
  if (err < 0) {
    if (!quiet()) say(url_ + ": " + (err == AVERROR_EXIT ? std::string("Connection timed out") : Av::text(err)));
  } else {
    copy(io);
    deadlineNs_ = steadyNs() + int64_t(5e9);  // the closing messages of the protocol
    avio_closep(&io);
  }
  countCpu();
  if (!partial_.empty() && !quiet()) say(partial_);
  ended_ = true;
  // The child's next write now fails, so it ends and the relay handles the attempt's end.
  ::close(fd_);
  fd_ = -1;
  if (onEnd_) onEnd_();
  onLine_ = nullptr;
  onEnd_ = nullptr;
  current = nullptr;
}

void NetworkLeg::copy(AVIOContext* io) {
  std::vector<uint8_t> buf(65536);
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
  while (!stop_) {
    int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || fds[1].revents) return;
    ssize_t n = ::read(fd_, buf.data(), buf.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return avio_flush(io);  // the child closed its output: the stream is complete
    deadlineNs_ = steadyNs() + int64_t(writeTimeout * 1e9);
    avio_write(io, buf.data(), int(n));
    if (rtmp_) avio_flush(io);
    if (io->error < 0) {
      if (!quiet())
        say("Error writing to " + url_ + ": " +
            (io->error == AVERROR_EXIT ? std::string("Connection timed out") : Av::text(io->error)));
      return;
    }
    sent_ += n;
    countCpu();
  }
}
