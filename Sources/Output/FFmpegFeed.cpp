#include "Output/FFmpegFeed.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <regex>

#include "Helpers/Text.h"
#include "Output/ChildProcess.h"
#include "Output/Relay/NetworkLeg.h"
#include "Platform/Dispatch/Dispatch.h"

struct FFmpegFeed::Pipe {
  int fd = -1;
  std::mutex m;
  size_t pending = 0;
  std::unique_ptr<SerialQueue> q;
};

struct FFmpegFeed::Reader {
  int fd = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  std::string buffer;
  ~Reader() {
    notifier.reset();
    if (fd >= 0) ::close(fd);
  }
};

namespace {
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void writeAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // the child has gone: the rest is lost
    p += w;
    n -= size_t(w);
  }
}
int64_t roundHalfAway(double v) { return int64_t(std::llround(v)); }
}  // namespace

std::vector<uint8_t> FFmpegFeed::ivfHeader(int width, int height) {
  std::vector<uint8_t> h(32, 0);
  std::memcpy(h.data(), "DKIF", 4);
  put16(h, 4, 0);
  put16(h, 6, 32);
  std::memcpy(h.data() + 8, "H264", 4);
  put16(h, 12, uint32_t(width) & 0xffff);
  put16(h, 14, uint32_t(height) & 0xffff);
  put32(h, 16, 1'000'000);
  put32(h, 20, 1);
  return h;
}

std::vector<std::string> FFmpegFeed::commandLine(const std::string& ffmpeg, const std::vector<std::string>& extraInput,
                                                 const std::vector<std::string>& outputArgs) {
  std::vector<std::string> a = {ffmpeg,  "-hide_banner", "-loglevel", "warning", "-nostats", "-progress", "pipe:1",
                                "-stats_period", "1", "-thread_queue_size", "1024", "-f", "ivf", "-i", "pipe:0",
                                "-thread_queue_size", "1024", "-f", "f32le", "-ar", "48000", "-ac", "2", "-i", "pipe:3"};
  a.insert(a.end(), extraInput.begin(), extraInput.end());
  a.insert(a.end(), outputArgs.begin(), outputArgs.end());
  return a;
}

bool FFmpegFeed::isNoise(const std::string& line) {
  static const char* patterns[] = {"Failed to update header", "Enter command:",        "Last message repeated",
                                   "Color range not set",     "Thread message queue blocking",
                                   "Guessed Channel Layout",  "Estimating duration from bitrate"};
  for (const char* p : patterns)
    if (line.find(p) != std::string::npos) return true;
  return false;
}

std::shared_ptr<FFmpegFeed> FFmpegFeed::start(const std::string& ffmpeg, const std::vector<std::string>& outputArgs,
                                              int width, int height, const std::vector<std::string>& extraInput,
                                              const std::string& sendTo) {
  // Writing to a child that has gone must fail with EPIPE, not end the studio.
  ::signal(SIGPIPE, SIG_IGN);
  // Video in, audio in, progress out, log out, and the muxed stream out when the program sends it.
  const int count = sendTo.empty() ? 4 : 5;
  int p[5][2];
  int made = 0;
  for (; made < count; ++made)
    if (::pipe2(p[made], O_CLOEXEC) != 0) break;
  if (made < count) {
    for (int i = 0; i < made; ++i) ::close(p[i][0]), ::close(p[i][1]);
    return nullptr;
  }
  ChildProcess::Spec spec;
  spec.program = ffmpeg;
  spec.args = commandLine(ffmpeg, extraInput, outputArgs);
  spec.fds = {{p[0][0], 0}, {p[2][1], 1}, {p[3][1], 2}, {p[1][0], 3}};
  if (count == 5) spec.fds.push_back({p[4][1], 4});
  auto pid = ChildProcess::spawn(spec);
  ::close(p[0][0]), ::close(p[1][0]), ::close(p[2][1]), ::close(p[3][1]);
  if (count == 5) ::close(p[4][1]);
  if (!pid) {
    ::close(p[0][1]), ::close(p[1][1]), ::close(p[2][0]), ::close(p[3][0]);
    if (count == 5) ::close(p[4][0]);
    return nullptr;
  }
  std::shared_ptr<FFmpegFeed> f(new FFmpegFeed());
  f->pid_ = *pid;
  f->width_ = width;
  f->height_ = height;
  f->v_ = std::make_shared<Pipe>();
  f->v_->fd = p[0][1];
  f->v_->q = std::make_unique<SerialQueue>("ffmpeg.video");
  f->a_ = std::make_shared<Pipe>();
  f->a_->fd = p[1][1];
  f->a_->q = std::make_unique<SerialQueue>("ffmpeg.audio");
  f->readLines(p[2][0], true);
  f->readLines(p[3][0], false);
  std::weak_ptr<FFmpegFeed> weak = f;
  f->watch_ = ChildProcess::watch(*pid, [weak](int code) {
    if (auto s = weak.lock()) s->exitedWith(code);
  });
  f->alive_ = f;
  if (count == 5) {
    f->leg_ = NetworkLeg::start(
        p[4][0], sendTo,
        [weak](const std::string& line) {
          Dispatch::main([weak, line] {
            auto s = weak.lock();
            if (s && s->onLine && !FFmpegFeed::isNoise(line)) s->onLine(line);
          });
        },
        [weak] {
          Dispatch::main([weak] {
            if (auto s = weak.lock()) s->legEnded();
          });
        });
  }
  f->write(ivfHeader(width, height), true);
  return f;
}

double FFmpegFeed::networkCpuSeconds() const { return leg_ ? leg_->cpuSeconds() : 0; }

void FFmpegFeed::legEnded() {
  // The connection is gone and its pipe closed: the child's next write fails and it exits with
  // its own code. One that writes nothing more (no input) is stopped.
  std::weak_ptr<FFmpegFeed> weak = shared_from_this();
  Dispatch::after(2.0, [weak] {
    if (auto s = weak.lock(); s && !s->exited_) s->stop(1.0);
  });
}

FFmpegFeed::~FFmpegFeed() {
  closeInputs();
  if (leg_) leg_->finish(2.0);
  // The queues finish their writes and closes on their own: this may run on one of them, and
  // a child that stopped reading must not hold up whoever let go of the feed.
  for (const auto& pipe : {v_, a_})
    if (pipe) SerialQueue::letGo(std::move(pipe->q));
}

size_t FFmpegFeed::pending(bool video) const {
  auto& p = video ? v_ : a_;
  std::lock_guard<std::mutex> hold(p->m);
  return p->pending;
}

void FFmpegFeed::write(std::vector<uint8_t> data, bool isVideo) {
  auto pipe = isVideo ? v_ : a_;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (closed_) return;
  }
  {
    std::lock_guard<std::mutex> hold(pipe->m);
    if (pipe->pending > pendingLimit) {
      std::lock_guard<std::mutex> h2(lock_);
      if (isVideo) needKey_ = true;
      else owedSilence_ += int64_t(data.size());
      return;
    }
    if (!isVideo) {
      std::lock_guard<std::mutex> h2(lock_);
      if (owedSilence_ > 0) {
        // Sound dropped on a full pipe is made up with silence of the same length, so the
        // audio never runs ahead of the picture.
        data.insert(data.begin(), size_t(owedSilence_), 0);
        owedSilence_ = 0;
      }
    }
    pipe->pending += data.size();
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(data));
  pipe->q->async([pipe, bytes] {
    if (pipe->fd >= 0) writeAll(pipe->fd, bytes->data(), bytes->size());
    std::lock_guard<std::mutex> hold(pipe->m);
    pipe->pending -= bytes->size();
  });
}

void FFmpegFeed::video(const EncodedFrame& frame) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (needKey_) {
      if (!frame.key) return;
      needKey_ = false;
      if (!t0_) t0_ = frame.pts;
    }
    if (!t0_) return;
  }
  int64_t ts = roundHalfAway((frame.pts - *t0_) * 1e6);
  if (ts <= lastTs_) ts = lastTs_ + 1;
  lastTs_ = ts;
  std::vector<uint8_t> rec(12 + frame.size());
  put32(rec, 0, uint32_t(frame.size()));
  for (int i = 0; i < 8; ++i) rec[4 + i] = uint8_t(uint64_t(ts) >> (8 * i));
  if (frame.size()) std::memcpy(rec.data() + 12, frame.annexB->data(), frame.size());
  write(std::move(rec), true);
}

void FFmpegFeed::audio(const AudioChunk& chunk) {
  std::optional<double> t0;
  {
    std::lock_guard<std::mutex> hold(lock_);
    t0 = t0_;
  }
  if (!t0 || !chunk.data) return;
  double end = chunk.pts + double(chunk.frames) / AudioChunk::rate;
  if (*t0 >= end) return;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(chunk.data->data());
  size_t size = size_t(chunk.frames) * 8;
  std::vector<uint8_t> out;
  if (audioSent_ == 0) {
    if (*t0 > chunk.pts) {
      int64_t skip = std::min<int64_t>(chunk.frames, roundHalfAway((*t0 - chunk.pts) * AudioChunk::rate));
      out.assign(bytes + skip * 8, bytes + size);
    } else {
      int64_t pad = roundHalfAway((chunk.pts - *t0) * AudioChunk::rate);
      out.assign(size_t(pad) * 8, 0);
      out.insert(out.end(), bytes, bytes + size);
    }
  } else {
    out.assign(bytes, bytes + size);
  }
  audioSent_ += int64_t(out.size() / 8);
  write(std::move(out), false);
}

void FFmpegFeed::closeInputs() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (closed_) return;
    closed_ = true;
  }
  for (auto& pipe : {v_, a_}) {
    if (!pipe) continue;
    pipe->q->async([pipe] {
      if (pipe->fd >= 0) ::close(pipe->fd);
      pipe->fd = -1;
    });
  }
}

void FFmpegFeed::stop(double grace) {
  closeInputs();
  std::weak_ptr<FFmpegFeed> weak = shared_from_this();
  Dispatch::after(grace, [weak] {
    auto s = weak.lock();
    if (!s || s->exited_) return;
    ::kill(s->pid_, SIGINT);
    Dispatch::after(2.0, [weak] {
      auto s = weak.lock();
      if (s && !s->exited_) ::kill(s->pid_, SIGKILL);
    });
  });
}

void FFmpegFeed::terminate(int signal) {
  closeInputs();
  if (leg_) leg_->stop();
  std::weak_ptr<FFmpegFeed> weak = shared_from_this();
  auto send = [weak, signal] {
    auto s = weak.lock();
    if (s && !s->exited_) ::kill(s->pid_, signal);
  };
  if (Dispatch::onMain()) send();
  else Dispatch::main(send);
}

void FFmpegFeed::exitedWith(int code) {
  if (exited_) return;
  exited_ = true;
  closeInputs();
  // What the child wrote last may still be on its way; a leg blocked on a dead network gives up.
  if (leg_) leg_->finish(2.0);
  // The watch is released on a later turn: it is the object delivering this call.
  Dispatch::main([w = std::move(watch_)] {});
  auto fn = std::move(onExit);
  onExit = nullptr;
  auto keep = std::move(alive_);
  if (fn) fn(code);
}

void FFmpegFeed::readLines(int fd, bool progress) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  auto r = std::make_unique<Reader>();
  r->fd = fd;
  r->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  Reader* raw = r.get();
  QObject::connect(raw->notifier.get(), &QSocketNotifier::activated, [raw, progress, this] {
    char buf[16384];
    ssize_t n = ::read(raw->fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      raw->notifier->setEnabled(false);
      return;
    }
    raw->buffer.append(buf, size_t(n));
    size_t nl;
    while ((nl = raw->buffer.find('\n')) != std::string::npos) {
      std::string text = Text::repairUtf8(std::string_view(raw->buffer).substr(0, nl));
      raw->buffer.erase(0, nl + 1);
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      if (progress) progressLine(text);
      else logLine(text);
    }
  });
  (progress ? out_ : err_) = std::move(r);
}

void FFmpegFeed::progressLine(const std::string& line) {
  auto eq = line.find('=');
  if (eq == std::string::npos) return;
  std::string key = line.substr(0, eq);
  std::string value = line.substr(eq + 1);
  auto b = value.find_first_not_of(" \t");
  auto e = value.find_last_not_of(" \t");
  value = b == std::string::npos ? "" : value.substr(b, e - b + 1);
  progress_[key] = value;
  if (line.rfind("progress=", 0) == 0) {
    auto block = std::move(progress_);
    progress_.clear();
    // What counts is what reached the server, not what the child put in the pipe.
    if (leg_) block["total_size"] = std::to_string(leg_->sent());
    if (onProgress) onProgress(block);
  }
}

void FFmpegFeed::logLine(const std::string& line) {
  auto b = line.find_first_not_of(" \t");
  if (b == std::string::npos || isNoise(line)) return;
  // Once the network leg has ended, the child's complaints about its closed pipe say nothing new.
  if (leg_ && leg_->ended()) return;
  if (onLine) onLine(line);
}
