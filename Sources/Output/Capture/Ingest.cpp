#include "Output/Capture/Ingest.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>
#include <regex>

#include "Audio/AudioFeed.h"
#include "Engine/Sources/LiveSource.h"
#include "Output/ChildProcess.h"
#include "Output/FFmpeg.h"
#include "Output/FFmpegFeed.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Dispatch/Workers.h"
#include "Platform/Frames/FramePool.h"
#include "Platform/Media/HostTime.h"

namespace {
// Reads exactly n bytes unless the pipe ends or fails first.
bool readFull(int fd, uint8_t* into, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, into + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += size_t(r);
  }
  return true;
}

std::string trimmed(std::string s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

Ingest::Setup Ingest::testPattern() {
  Setup s;
  s.input = {"-re", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30",
             "-re", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000"};
  s.videoFilter =
      "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:text='Varnlight test  %{localtime\\:%X}':"
      "fontcolor=white:fontsize=36:box=1:boxcolor=black@0.6:x=(w-text_w)/2:y=h-80,";
  s.audioMap = "1:a:0";
  s.audioFilter = {"-af", "volume=0.1"};
  return s;
}

Ingest::Setup Ingest::listener() {
  Setup s;
  s.audioMap = "0:a:0?";  // an encoder without sound gives silence
  return s;
}

Ingest::Ingest(int width, int height, std::shared_ptr<LiveSource> video, std::shared_ptr<AudioFeed> audio, Setup setup,
               std::string address)
    : width_(width), height_(height), video_(video), audio_(std::move(audio)), setup_(std::move(setup)),
      address_(std::move(address)), pool_(FramePool::make()) {}

Ingest::~Ingest() = default;

void Ingest::setVideo(std::shared_ptr<LiveSource> video) {
  std::lock_guard<std::mutex> hold(videoLock_);
  video_ = video;
}

std::vector<std::string> Ingest::arguments(const std::string& program) const {
  std::vector<std::string> a = {program, "-hide_banner", "-loglevel", "warning", "-nostdin"};
  if (!setup_.input.empty()) a.insert(a.end(), setup_.input.begin(), setup_.input.end());
  else a.insert(a.end(), {"-listen", "1", "-f", "flv", "-i", address_});
  std::string W = std::to_string(width_), H = std::to_string(height_);
  a.insert(a.end(), {"-map", "0:v:0", "-vf",
                     setup_.videoFilter + "scale=" + W + ":" + H + ":force_original_aspect_ratio=decrease,pad=" + W + ":" + H +
                         ":(ow-iw)/2:(oh-ih)/2,fps=30",
                     "-pix_fmt", "bgra", "-f", "rawvideo", "pipe:1", "-map", setup_.audioMap});
  a.insert(a.end(), setup_.audioFilter.begin(), setup_.audioFilter.end());
  a.insert(a.end(), {"-ac", "2", "-ar", "48000", "-f", "f32le", "pipe:3"});
  return a;
}

bool Ingest::shown(const std::string& line, bool listening) {
  if (line.empty() || FFmpegFeed::isNoise(line)) return false;
  // A listener reports every encoder that leaves this way; the restart says it in words.
  return !(listening && line.find("Input/output error") != std::string::npos);
}

bool Ingest::isError(const std::string& line) {
  static const std::regex pattern("error|fail|denied|refused|invalid", std::regex::icase);
  return std::regex_search(line, pattern);
}

void Ingest::spawn() {
  if (stopped_) return;
  auto program = FFmpeg::path();
  if (!program) {
    if (onLog) onLog("ffmpeg is missing, so the encoder input cannot listen", true);
    return;
  }
  ::signal(SIGPIPE, SIG_IGN);
  int p[3][2];  // pictures, sound, log
  int made = 0;
  for (; made < 3; ++made)
    if (::pipe2(p[made], O_CLOEXEC) != 0) break;
  if (made < 3) {
    int err = errno;
    for (int i = 0; i < made; ++i) ::close(p[i][0]), ::close(p[i][1]);
    if (onLog) onLog("The encoder input could not start (" + std::to_string(err) + ")", true);
    return;
  }
  ChildProcess::Spec spec;
  spec.program = *program;
  spec.args = arguments(*program);
  spec.fds = {{-1, 0}, {p[0][1], 1}, {p[2][1], 2}, {p[1][1], 3}};
  errno = 0;
  auto pid = ChildProcess::spawn(spec);
  int err = errno;
  double spawnedAt = HostTime::now();
  ::close(p[0][1]), ::close(p[1][1]), ::close(p[2][1]);
  if (!pid) {
    ::close(p[0][0]), ::close(p[1][0]), ::close(p[2][0]);
    if (onLog) onLog("The encoder input could not start (" + std::to_string(err) + ")", true);
    return;
  }
  pid_ = *pid;
  alive_ = shared_from_this();
  std::weak_ptr<Ingest> weak = alive_;
  watch_ = ChildProcess::watch(*pid, [weak, spawnedAt](int) {
    if (auto s = weak.lock()) s->ended(spawnedAt);
  });
  int pictures = p[0][0], sound = p[1][0], log = p[2][0];
  // The readers end when the child's pipes close. They are adopted: the ingest may be let go on
  // one of them, and a quit that finds the child still running kills it (it writes nothing but
  // these pipes), which ends them.
  auto kill = [weak] {
    if (auto s = weak.lock(); s && s->watch_) ChildProcess::signal(*s->watch_, SIGKILL);
  };
  Workers::adopt(Worker("capture picture", [weak, pictures] {
    if (auto s = weak.lock()) {
      size_t bytes = s->frameBytes();
      s.reset();
      std::vector<uint8_t> buf(bytes);
      while (readFull(pictures, buf.data(), bytes)) {
        auto s = weak.lock();
        if (!s) break;
        auto frame = s->pool_->get(CpuFrame::Format::BGRA, s->width_, s->height_);
        if (!frame) continue;
        size_t row = size_t(s->width_) * 4;
        for (int y = 0; y < s->height_; ++y)
          std::memcpy(frame->planes[0].data() + size_t(y) * size_t(frame->strides[0]), buf.data() + size_t(y) * row, row);
        std::shared_ptr<LiveSource> video;
        {
          std::lock_guard<std::mutex> hold(s->videoLock_);
          video = s->video_.lock();
        }
        if (video) video->push(frame, 0);
      }
    }
    ::close(pictures);
  }), kill);
  Workers::adopt(Worker("capture sound", [weak, sound] {
    // Whole frames only: the bytes of a frame cut by the end of a read wait for the next.
    uint8_t buf[8192];
    size_t kept = 0;
    for (;;) {
      ssize_t r = ::read(sound, buf + kept, sizeof buf - kept);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      size_t have = kept + size_t(r);
      size_t frames = have / 8;
      auto s = weak.lock();
      if (!s) break;
      if (frames > 0) {
        float samples[2048];
        std::memcpy(samples, buf, frames * 8);
        s->audio_->pushInterleaved(samples, int64_t(frames), 2, 48000);
      }
      kept = have - frames * 8;
      if (kept) std::memmove(buf, buf + frames * 8, kept);
    }
    ::close(sound);
  }), kill);
  bool listening = listens();
  Workers::adopt(Worker("capture log", [weak, log, listening] {
    std::string pending;
    char buf[4096];
    for (;;) {
      ssize_t r = ::read(log, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      pending.append(buf, size_t(r));
      size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        std::string line = trimmed(QString::fromUtf8(pending.data(), int(nl)).toStdString());
        pending.erase(0, nl + 1);
        if (!shown(line, listening)) continue;
        Dispatch::main([weak, line] {
          auto s = weak.lock();
          if (s && s->onLog) s->onLog(line, isError(line));
        });
      }
    }
    ::close(log);
  }), kill);
}

void Ingest::ended(double spawnedAt) {
  auto keep = std::move(alive_);  // the child is reaped; this ingest may go once this returns
  Dispatch::main([w = std::move(watch_)] {});  // the watch is let go after its own call returns
  pid_ = 0;
  if (stopped_) return;
  double ranFor = HostTime::now() - spawnedAt;
  if (ranFor >= kLongRun && listens() && onLog) onLog("The encoder stopped publishing; waiting for it", false);
  if (onEnded) onEnded();
  // The scheduled start holds the ingest; it does nothing when stopped meanwhile.
  Dispatch::after(restartDelay(ranFor), [keep] { keep->spawn(); });
}

void Ingest::stop() {
  stopped_ = true;
  if (watch_) ChildProcess::signal(*watch_, SIGINT);
}
