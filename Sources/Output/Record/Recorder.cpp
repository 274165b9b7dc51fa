#include "Output/Record/Recorder.h"

#include <sys/stat.h>

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Helpers/Dictionary.h"
#include "Helpers/ErrorText.h"
#include "Helpers/Files.h"
#include "Output/Encode/HevcEncoder.h"
#include "Output/Encode/MediaWriter.h"
#include "Output/FFmpeg.h"
#include "Output/FFmpegFeed.h"
#include "Output/Settings/OutputSettings.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace fs = std::filesystem;

namespace {
double now() { return Clock::shared().now(); }
std::string formatOf(const json& cfg) {
  std::string f = Dictionary::str(cfg, "format", "mkv");
  return f == "mp4" || f == "mov" ? f : "mkv";
}
std::string segName(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", i % 1000);
  return buf;
}
}  // namespace

Recorder::Recorder(SerialQueue& q) : q_(q) {
  dir_ = fs::temp_directory_path().string();
  ffmpeg = [] { return FFmpeg::path(); };
  hevcEncoders = HevcEncoder::defaultBackends();
}

Recorder::~Recorder() {
  alive_.reset();  // callbacks test whether the token still exists
  q_.sync([this] { closeAll(); });
}

std::string Recorder::format() const { return formatOf(cfg_); }

bool Recorder::wantsRaw() const { return armedQ_ && hevc_ && !sizedRecord(); }

void Recorder::changed() {
  if (onChange) onChange();
}

std::string Recorder::uniqueBase(const std::string& dir, const std::string& base, const std::string& ext) {
  auto taken = [&](const std::string& b) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      std::string name = entry.path().filename().string();
      // The file itself, its segments and its audio-only companion all claim the base.
      if (name == b + "." + ext || name == b + "-audio.m4a" || (name.rfind(b + "-", 0) == 0 && name.size() == b.size() + 5 + ext.size() &&
                                                                 std::all_of(name.begin() + long(b.size()) + 1, name.begin() + long(b.size()) + 4, ::isdigit)))
        return true;
    }
    return false;
  };
  if (!taken(base)) return base;
  for (int i = 2;; ++i) {
    std::string b = base + "-" + std::to_string(i);
    if (!taken(b)) return b;
  }
}

std::vector<std::string> Recorder::matroskaArgs(const json& cfg, const std::string& dir, const std::string& base) {
  // "-n": an existing file is never replaced.
  std::vector<std::string> a = {"-n", "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "160k", "-ar", "48000"};
  double minutes = std::floor(Dictionary::num(cfg, "segmentMin", 0));
  if (!(minutes >= 1 && minutes <= 24 * 60)) minutes = 0;
  if (minutes < 1) {
    a.push_back(Files::join(dir, base + ".mkv"));
  } else {
    a.insert(a.end(), {"-f", "segment", "-segment_time", std::to_string(int(minutes) * 60), "-reset_timestamps", "1",
                       "-segment_format", "matroska", Files::join(dir, base + "-%03d.mkv")});
  }
  if (Dictionary::boolean(cfg, "audioOnly", false)) {
    a.insert(a.end(), {"-map", "1:a", "-c:a", "aac", "-b:a", "160k", "-ar", "48000", "-movflags", "+frag_keyframe+empty_moov",
                       Files::join(dir, base + "-audio.m4a")});
  }
  return a;
}

void Recorder::arm(const json& cfg, const std::string& dir) {
  cfg_ = cfg.is_object() ? cfg : json::object();
  dir_ = dir;
  armed_ = true;
  hevc_ = formatOf(cfg_) != "mkv" && Dictionary::str(cfg_, "codec") == "hevc";
  armedQ_ = true;
  files_.clear();
  startedAt_ = Clock::shared().wall();
  error_.clear();
  told_ = false;
  q_.async([this] {
    openFails_ = 0;
    retryAt_ = 0;
  });
  Files::makeFolders(dir, 0755);
  tryStart();
  changed();
}

void Recorder::disarm() {
  armed_ = false;
  armedQ_ = false;
  restart_.stop();
  mainFeed_.reset();
  q_.async([this] { closeAll(); });
  changed();
}

void Recorder::tryStart() {
  if (!armed_ || !hasInput()) {
    changed();
    return;
  }
  std::string f = format();
  std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
  base_ = uniqueBase(dir_, testBase.value_or("Varnlight-Native-" + stamp), f);
  if (!startedAt_) startedAt_ = Clock::shared().wall();
  if (f == "mkv") {
    startFFmpeg();
  } else {
    double seg = Dictionary::num(cfg_, "segmentMin", 0);
    q_.async([this, f, seg, audioOnly = Dictionary::boolean(cfg_, "audioOnly", false), base = base_, dir = dir_,
              hevc = hevc_.load(), kbps = OutputSettings::bitrate(), frame = size()] {
      segStart_.reset();
      segIndex_ = 0;
      qFormat_ = f;
      qHevc_ = hevc;
      qKbps_ = kbps;
      qSize_ = frame;  // the output's size, read on the main thread where it lives
      qDropsTold_ = false;
      qSegmentMin_ = std::isfinite(seg) && seg > 0 ? seg : 0;
      qAudioOnly_ = audioOnly;
      qBase_ = base;
      qDir_ = dir;
    });
  }
  changed();
}

void Recorder::startFFmpeg() {
  auto prog = ffmpeg();
  if (!prog) {
    report("Recording could not start. A part of Varnlight is missing: reinstall the app.", "ffmpeg is missing");
    return;
  }
  auto args = matroskaArgs(cfg_, dir_, base_);
  double minutes = std::floor(Dictionary::num(cfg_, "segmentMin", 0));
  std::string video = Files::join(dir_, minutes >= 1 ? base_ + "-%03d.mkv" : base_ + ".mkv");
  auto [w, h] = size();
  auto feed = FFmpegFeed::start(*prog, args, w, h);
  if (!feed) {
    report("Recording could not start. Check the recording folder in Settings.", "Recorder failed to start");
    return;
  }
  if (minutes < 1) files_.push_back(video);
  if (Dictionary::boolean(cfg_, "audioOnly", false)) files_.push_back(Files::join(dir_, base_ + "-audio.m4a"));
  feed->mix = mix.load();
  std::weak_ptr<bool> alive = alive_;
  const FFmpegFeed* raw = feed.get();
  feed->onLine = [this, alive](const std::string& line) {
    if (alive.lock() && onLog) onLog(line, true);
  };
  feed->onExit = [this, alive, raw](int code) {
    if (!alive.lock() || mainFeed_.get() != raw) return;
    mainFeed_.reset();
    q_.async([this] { feed_.reset(); });
    if (armed_ && hasInput()) {
      report("Recording was interrupted. Restarting it…", "Recording interrupted (code " + std::to_string(code) + "); restarting");
      scheduleRestart(1.5);
    }
    changed();
  };
  mainFeed_ = feed;
  q_.async([this, feed] { feed_ = feed; });
  if (onLog) onLog("Recording to " + video, false);
}

void Recorder::report(const std::string& user, const std::optional<std::string>& logText) {
  error_ = user;
  if (onLog) onLog(logText.value_or(user), true);
  if (!told_) {
    told_ = true;
    if (onError) onError(user);
  }
  changed();
}

void Recorder::scheduleRestart(double delay) {
  restart_.once(delay, [this] { tryStart(); });
}

void Recorder::reroute() {
  mainFeed_.reset();
  std::weak_ptr<bool> alive = alive_;
  q_.async([this, alive] {
    closeAll();
    Dispatch::main([this, alive] {
      if (alive.lock()) tryStart();
    });
  });
}

void Recorder::closeAll() {
  if (writer_) {
    writer_->finish();
    closedPictures_ = writer_->pictures();
  }
  writer_.reset();
  if (audioWriter_) audioWriter_->finish();
  audioWriter_.reset();
  if (feed_) {
    auto f = feed_;
    Dispatch::main([f] { f->stop(2.0); });
  }
  feed_.reset();
  segStart_.reset();
  // Until the next start says otherwise, frames open nothing (a new recording must not reuse
  // this one's names or way).
  qFormat_.clear();
  qHevc_ = false;
}

void Recorder::addFiles(const std::vector<std::string>& paths) {
  for (const auto& p : paths)
    if (std::find(files_.begin(), files_.end(), p) == files_.end()) files_.push_back(p);
  std::sort(files_.begin(), files_.end());
}

void Recorder::refreshFiles() {
  if (format() != "mkv" || Dictionary::num(cfg_, "segmentMin", 0) <= 0 || base_.empty()) return;
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind(base_, 0) == 0) found.push_back(e.path().string());
  }
  addFiles(found);
}

int64_t Recorder::bytes() const {
  int64_t total = 0;
  for (const auto& f : files_) {
    struct stat st {};
    if (::stat(f.c_str(), &st) == 0) total += st.st_size;
  }
  return total;
}

void Recorder::video(const EncodedFrame& frame) {
  if (!armedQ_) return;
  if (feed_) {
    feed_->video(frame);
    return;
  }
  if (qFormat_.empty() || qFormat_ == "mkv" || qHevc_) return;
  if (writer_ && frame.key && rotateDue(frame.pts)) {
    writer_->finish();
    writer_.reset();
    ++segIndex_;
    openWriters(frame.pts, &frame);
  }
  if (!writer_) {
    if (!frame.key || now() < retryAt_) return;
    openWriters(frame.pts, &frame);
    if (!writer_) return;
  }
  if (writer_->failed() || (!writer_->video(frame) && writer_->failed())) writerFailed();
}

bool Recorder::rotateDue(double pts) const {
  return qSegmentMin_ > 0 && segStart_ && pts - *segStart_ >= qSegmentMin_ * 60;
}

void Recorder::raw(std::shared_ptr<AVFrame> nv12, double pts) {
  if (!armedQ_ || feed_ || !qHevc_ || qFormat_.empty() || qFormat_ == "mkv" || !nv12) return;
  const int w = nv12->width, h = nv12->height;
  // No key frames on this way: a segment ends with the first picture past its length.
  if (writer_ && rotateDue(pts)) {
    writer_->finish();
    writer_.reset();
    ++segIndex_;
    openWriters(pts, nullptr, w, h);
  }
  if (!writer_) {
    if (now() < retryAt_) return;
    openWriters(pts, nullptr, w, h);
    if (!writer_) return;
  }
  if (writer_->failed() || !writer_->picture(std::move(nv12), pts)) {
    writerFailed();
    return;
  }
  if (writer_->dropped() > 0 && !qDropsTold_) {
    qDropsTold_ = true;
    std::weak_ptr<bool> alive = alive_;
    Dispatch::main([this, alive] {
      if (alive.lock() && onLog) onLog("The HEVC encoder is falling behind; pictures are being left out of the recording", true);
    });
  }
}

void Recorder::audio(const AudioChunk& chunk) {
  if (!armedQ_) return;
  if (feed_) {
    feed_->audio(chunk);
    return;
  }
  if (writer_ && !writer_->audio(chunk) && writer_->failed()) writerFailed();
  if (audioWriter_) audioWriter_->audio(chunk);
}

void Recorder::openWriters(double pts, const EncodedFrame* key, int width, int height) {
  std::string name = qSegmentMin_ > 0 ? qBase_ + "-" + segName(segIndex_) : qBase_;
  std::string path = Files::join(qDir_, name + "." + qFormat_);
  std::string why = "the file exists";
  if (!Files::exists(path)) {
    if (key) {
      writer_ = MediaWriter::open(path, qFormat_, qSize_.first, qSize_.second, key, pts, &why);
    } else {
      writer_ = MediaWriter::openHevc(path, qFormat_, width, height, qKbps_, pts, hevcEncoders, &why);
    }
  }
  std::weak_ptr<bool> alive = alive_;
  if (!writer_) {
    ++openFails_;
    retryAt_ = now() + std::min(std::pow(2.0, openFails_), 30.0);
    bool first = openFails_ == 1;
    std::string logText = "Could not create " + path + (why.empty() ? "" : " (" + why + ")");
    Dispatch::main([this, alive, first, logText] {
      if (!alive.lock()) return;
      if (first) report("Recording is not being saved. Check that the recording folder exists and the disk has space.", logText);
      else changed();
    });
    return;
  }
  std::vector<std::string> added = {path};
  if (openFails_ > 0) {
    openFails_ = 0;
    Dispatch::main([this, alive] {
      if (!alive.lock()) return;
      error_.clear();
      told_ = false;
      if (onLog) onLog("Recording is being saved again", false);
      changed();
    });
  }
  segStart_ = pts;
  if (qAudioOnly_ && !audioWriter_) {
    std::string apath = Files::join(qDir_, qBase_ + "-audio.m4a");
    if (!Files::exists(apath)) audioWriter_ = MediaWriter::open(apath, "m4a", 0, 0, nullptr, pts);
    if (audioWriter_) added.push_back(apath);
  }
  Dispatch::main([this, alive, added, path] {
    if (!alive.lock()) return;
    addFiles(added);
    if (onLog) onLog("Recording to " + path, false);
    changed();
  });
}

void Recorder::writerFailed() {
  std::string detail = writer_ ? writer_->lastError() : "";
  if (detail.empty()) detail = "unknown error";
  writer_.reset();
  if (audioWriter_) audioWriter_->finish();
  audioWriter_.reset();
  qFormat_.clear();  // the restart opens new files under a new name; until then frames wait
  ++openFails_;
  retryAt_ = now() + std::min(std::pow(2.0, openFails_), 30.0);
  double delay = std::max(retryAt_ - now(), 1.5);
  std::weak_ptr<bool> alive = alive_;
  Dispatch::main([this, alive, detail, delay] {
    if (!alive.lock()) return;
    std::string reason = ErrorText::text(detail);
    report(reason.empty() ? "Recording was interrupted." : "Recording was interrupted. " + reason,
           "Recording interrupted (" + detail + "); restarting");
    scheduleRestart(delay);
  });
}
