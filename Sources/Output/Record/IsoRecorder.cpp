#include "Output/Record/IsoRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Helpers/ErrorText.h"
#include "Helpers/Files.h"
#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/MediaWriter.h"
#include "Output/Encode/ProgramConverter.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Output.h"
#include "Output/Record/RecordingNames.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Log/Log.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace {
constexpr int maxPending = 3;  // a track with more frames in flight skips a slot
constexpr double stall = 1.0;  // a longer lag is counted as skipped, not made up
// The self-check prints each track's frame times.
bool timingLog() {
  static const bool on = Args::has("--iso-test");
  return on;
}

// Runs `then` once no track has a conversion on the GPU (at most about a second later).
void whenGpuIdle(std::vector<std::shared_ptr<IsoRecorder::Track>> tracks, std::function<void()> then, int tries) {
  bool busy = std::any_of(tracks.begin(), tracks.end(), [](const auto& t) { return t->inGpu.load() > 0; });
  if (!busy || tries >= 100) return then();
  Dispatch::after(0.01, [tracks = std::move(tracks), then = std::move(then), tries] { whenGpuIdle(tracks, then, tries + 1); });
}
}  // namespace

IsoRecorder& IsoRecorder::shared() {
  static IsoRecorder* r = new IsoRecorder;  // lives to the end of the process
  return *r;
}

IsoRecorder::IsoRecorder() : q_(std::make_unique<SerialQueue>("iso.write")) {}

IsoRecorder::Track::~Track() = default;

const std::set<std::string>& IsoRecorder::kinds() {
  static const std::set<std::string> k = {"camera", "screen", "guest", "ndi", "bminput", "countdown", "test", "qelmeet", "zoom"};
  return k;
}

int IsoRecorder::evenSize(int n) { return std::max(2, n) & ~1; }

std::string IsoRecorder::timingLine(const std::string& name, int64_t frames, const std::vector<double>& pts) {
  if (pts.size() < 2) return "iso-timing: " + name + " frames=" + std::to_string(frames);
  const double slot = 1.0 / fps;
  double span = pts.back() - pts.front(), lo = 1e9, hi = 0;
  int64_t missing = 0, duplicated = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    double step = pts[i] - pts[i - 1];
    missing += std::max<int64_t>(0, std::llround(step / slot) - 1);
    if (step < slot / 2) ++duplicated;
    lo = std::min(lo, step);
    hi = std::max(hi, step);
  }
  char buf[256];
  std::snprintf(buf, sizeof buf, " frames=%zu expected=%lld (span %.3f s) missing=%lld duplicated=%lld pts step min=%.3f max=%.3f ms",
                pts.size(), (long long)(std::llround(span / slot) + 1), span, (long long)missing, (long long)duplicated, lo * 1000, hi * 1000);
  return "iso-timing: " + name + buf;
}

int IsoRecorder::Track::pending() const { return inGpu.load() + (encoder ? encoder->inFlight() : 0); }

void IsoRecorder::changed() {
  auto observers = onChange;
  for (auto& fn : observers)
    if (fn) fn();
}

std::optional<std::string> IsoRecorder::start(std::optional<std::string> base) {
  if (on_) return std::nullopt;
  Engine* engine = Engine::shared();
  if (!engine) return "The Studio is not ready yet.";
  if (!converter_) converter_ = ProgramConverter::make();
  if (!converter_) return "The ISO shaders failed to build.";
  struct Candidate {
    const Source* source;
    TexturePtr tex;
  };
  std::vector<Candidate> candidates;
  for (const auto& s : engine->studio.sources) {
    if (!kinds().count(s.type)) continue;
    auto it = engine->pictures.find(s.id);
    if (it == engine->pictures.end() || !it->second) continue;
    if (auto tex = it->second->texture()) candidates.push_back({&s, tex});
  }
  if (candidates.empty()) return "Nothing to record yet: add a camera, guest or microphone first.";
  // A folder of its own: one left by an earlier recording in the same second is not reused.
  std::string dir = RecordingNames::freePath(base.value_or(OutputSettings::recordingDir()),
                                             RecordingNames::folderName(std::time(nullptr)), "");
  if (!Files::makeFolders(dir)) return "Could not create " + dir;

  std::set<std::string> taken;
  std::vector<std::shared_ptr<Track>> made;
  for (const auto& c : candidates) {
    auto t = std::make_shared<Track>();
    t->id = c.source->id;
    t->name = c.source->name;
    t->w = evenSize(c.tex->width());
    t->h = evenSize(c.tex->height());
    t->path = RecordingNames::freePath(dir, RecordingNames::claim(taken, RecordingNames::safeName(t->name)), ".mp4");
    // The name is taken on disk now, so nothing else can be overwritten by this track; the
    // writer fills the file from the first key frame.
    int fd = ::open(t->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) continue;  // this source is left out; the others record
    ::close(fd);
    t->encoder = VideoEncoder::create(t->w, t->h, int(fps), kbps);
    if (!t->encoder) {
      ::unlink(t->path.c_str());
      continue;
    }
    t->pool = std::make_unique<AvFramePool>(AV_PIX_FMT_NV12);
    t->encoder->onFrame = [this, weak = std::weak_ptr<Track>(t)](const EncodedFrame& f) {
      if (auto track = weak.lock()) written(track, f);
    };
    made.push_back(std::move(t));
  }
  if (made.empty()) return "The ISO files could not be created in " + dir;

  tracks_ = std::move(made);
  dir_ = dir;
  on_ = true;
  nextDue_ = Clock::shared().now();
  skipped = 0;
  failedNames.clear();
  if (!hooked_) {
    hooked_ = true;
    engine->onProgramFrame.push_back([this, alive = std::weak_ptr<bool>(alive_)](CommandBuffer& cb, GpuTexture&) {
      if (alive.lock()) frame(cb);
    });
  }
  lastFrame_ = nextDue_;
  clock_.once(0, [this] { clockStep(); });
  changed();
  return std::nullopt;
}

// Display ticks normally make the frames; when they are late (a hidden window, a slow screen)
// the recorder ticks the engine itself when a slot is due, so no source stops recording.
void IsoRecorder::clockStep() {
  if (!on_) return;
  const double slot = 1.0 / fps;
  double now = Clock::shared().now();
  Engine* engine = Engine::shared();
  if (engine && now - lastFrame_ > 1.5 * slot && nextDue_ <= now + Output::dueSlack) {
    engine->tick(now);
    now = Clock::shared().now();
  }
  // A tick that made no frame waits a whole slot: the clock never spins.
  double wake = nextDue_ > now ? nextDue_ - now : slot;
  clock_.once(std::max(wake, 0.004), [this] { clockStep(); });
}

// Slots are paced by the shared clock, 30 a second whatever the engine's rate; every track of
// one slot gets the same time.
void IsoRecorder::frame(CommandBuffer& cb) {
  if (!on_ || !converter_ || !Engine::shared()) return;
  double now = Clock::shared().now();
  lastFrame_ = now;
  if (nextDue_ > now + Output::dueSlack) return;
  const double slot = 1.0 / fps;
  double due = nextDue_, lag = now - due;
  if (lag > stall) {
    skipped += int64_t(lag / slot);
    due = now;
    lag = 0;
  }
  bool behind = std::any_of(tracks_.begin(), tracks_.end(), [](const auto& t) { return t->pending() > maxPending; });
  if (lag > slot && behind) {
    nextDue_ = due;  // the writers are behind: the same slot is tried on the next frame
    return;
  }
  nextDue_ = due + slot;
  for (const auto& t : tracks_)
    if (!t->failed && t->pending() <= maxPending) take(t, cb, due);
}

void IsoRecorder::take(const std::shared_ptr<Track>& t, CommandBuffer& cb, double due) {
  Engine* engine = Engine::shared();
  auto it = engine->pictures.find(t->id);
  if (it == engine->pictures.end() || !it->second) return;
  TexturePtr tex = it->second->texture();
  if (!tex) return;
  auto frame = t->pool->get(t->w, t->h);
  if (!frame) return;
  ++t->inGpu;
  // The source texture is held until the GPU has read it.
  bool queued = converter_->nv12(*tex, frame, cb, [weak = std::weak_ptr<Track>(t), frame, due, tex](bool ok) {
    auto track = weak.lock();
    if (!track) return;
    if (ok && !track->failed) track->encoder->encode(frame, due);
    --track->inGpu;
  });
  if (!queued) --t->inGpu;
}

// Encoder thread: the writing moves to "iso.write".
void IsoRecorder::written(const std::shared_ptr<Track>& t, const EncodedFrame& f) {
  q_->async([this, t, f] {
    if (t->failed) return;
    std::string error;
    if (!t->writer) {
      if (!f.key) return;  // a file starts with a key frame
      t->writer = MediaWriter::open(t->path, "mp4", t->w, t->h, &f, f.pts, &error, false);
      if (!t->writer) {
        t->failed = true;
        Log::line("iso: " + t->name + " failed: " + (error.empty() ? "unknown" : error));
        Dispatch::main([this, t, error] { report(t, error); });
        return;
      }
    }
    if (t->writer->video(f)) {
      ++t->frames;
      if (timingLog()) t->pts.push_back(f.pts);
      return;
    }
    t->failed = true;
    error = t->writer->lastError();
    Log::line("iso: " + t->name + " failed: " + (error.empty() ? "unknown" : error));
    Dispatch::main([this, t, error] { report(t, error); });
  });
}

void IsoRecorder::report(const std::shared_ptr<Track>& t, const std::string& error) {
  if (!on_ || t->reported) return;
  t->reported = true;
  failedNames.push_back(t->name);
  std::string reason = error.empty() ? std::string() : ErrorText::text(error);
  Output::notify("ISO recording problem", "ISO recording of “" + t->name + "” stopped." + (reason.empty() ? "" : " " + reason));
  changed();
}

void IsoRecorder::stop(std::function<void(std::optional<std::string>, int)> done) {
  if (!on_) {
    if (done) done(std::nullopt, 0);
    return;
  }
  on_ = false;
  clock_.stop();
  auto tracks = std::move(tracks_);
  tracks_.clear();
  std::string dir = dir_;
  changed();
  // Conversions still on the GPU reach their encoders first (they complete within frames);
  // then each encoder gives out what it holds and the files close after those writes.
  auto close = [this, tracks, dir, done] {
    q_->async([this, tracks, dir, done] {
      for (const auto& t : tracks) t->encoder->flushQueue();
      q_->async([tracks, dir, done] {
        std::vector<std::string> partial, lost;
        int kept = 0;
        for (const auto& t : tracks) {
          if (timingLog()) Log::line(IsoRecorder::timingLine(t->name, t->frames.load(), t->pts));
          if (!t->writer) {
            ::unlink(t->path.c_str());  // never started: its empty file goes
            continue;
          }
          t->writer->finish();
          bool whole = !t->failed && !t->writer->failed();
          if (whole) ++kept;
          else if (t->frames > 0 && Files::exists(t->path)) partial.push_back(t->name), ++kept;
          else {
            ::unlink(t->path.c_str());
            lost.push_back(t->name);
          }
        }
        Dispatch::main([tracks, dir, done, partial, lost, kept] {
          auto& r = IsoRecorder::shared();
          r.lastPartial = partial;
          r.lastLost = lost;
          if (done) done(dir, kept);
        });
      });
    });
  };
  whenGpuIdle(tracks, close, 0);
}
