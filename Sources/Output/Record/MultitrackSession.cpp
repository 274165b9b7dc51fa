#include "Output/Record/MultitrackSession.h"

#include <unistd.h>

#include <cstdio>

#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Output/Audio/ProgramAudio.h"
#include "Output/Audio/StemTap.h"
#include "Output/Encode/MediaWriter.h"
#include "Output/Output.h"
#include "Output/Record/RecordingNames.h"
#include "Platform/Log/Log.h"

namespace {
constexpr int maxDrain = 24000;  // frames moved per tap per call (0.5 s)

std::shared_ptr<MultitrackSession::Track> openTrack(const std::string& dir, int number, const std::string& name,
                                                    const std::string& shownName) {
  char num[16];
  std::snprintf(num, sizeof num, "%02d ", number);
  auto t = std::make_shared<MultitrackSession::Track>();
  t->title = std::to_string(number) + " " + shownName;
  t->path = RecordingNames::freePath(dir, num + RecordingNames::safeName(name), ".m4a");
  t->file = MediaWriter::openAudio(t->path, MultitrackSession::kbps);
  if (!t->file) return nullptr;
  return t;
}
}  // namespace

MultitrackSession::MultitrackSession(std::string dir, SerialQueue& q)
    : dir_(std::move(dir)), q_(q), scratch_(size_t(maxDrain) * 2, 0.0f) {}

MultitrackSession::~MultitrackSession() = default;

std::shared_ptr<MultitrackSession> MultitrackSession::open(const std::string& dir, const std::vector<Channel>& channels,
                                                           SerialQueue& q) {
  std::shared_ptr<MultitrackSession> s(new MultitrackSession(dir, q));
  if (auto program = openTrack(dir, 1, "Program", "Program")) s->tracks_.push_back(program);
  for (const auto& c : channels) {
    // Numbers stay consecutive over the tracks that open.
    auto t = openTrack(dir, int(s->tracks_.size()) + 1, c.name, c.name);
    if (!t) continue;
    t->channelId = c.id;
    t->tap = std::make_shared<StemTap>();
    s->tracks_.push_back(t);
  }
  if (s->tracks_.empty()) return nullptr;
  return s;
}

std::vector<std::string> MultitrackSession::titles() const {
  std::vector<std::string> out;
  for (const auto& t : tracks_) out.push_back(t->title);
  return out;
}

void MultitrackSession::begin(Attach attach) {
  // A tap is enabled before the render thread can see it.
  for (const auto& t : tracks_)
    if (t->tap) {
      t->tap->enabled = true;
      attach(t->channelId, t->tap);
    }
  open_ = true;
  ProgramAudio::shared().add(shared_from_this());
  ProgramAudio::shared().acquire("multitrack");
  drain_.repeat(0.05, [weak = std::weak_ptr<MultitrackSession>(shared_from_this())] {
    auto self = weak.lock();
    if (!self || self->drainQueued_.exchange(true)) return;
    self->q_.async([self] {
      self->drainQueued_ = false;
      self->drainTaps();
    });
  });
}

void MultitrackSession::end(Attach attach, std::function<void(std::vector<Kept>)> closed) {
  drain_.stop();
  open_ = false;
  ProgramAudio::shared().remove(this);
  ProgramAudio::shared().release("multitrack");
  // Unpublished first, then disabled; the mixer's table hand-over frees a tap on the main
  // thread once the render thread has moved past it.
  for (const auto& t : tracks_)
    if (t->tap) {
      attach(t->channelId, nullptr);
      t->tap->enabled = false;
    }
  q_.async([self = shared_from_this(), closed = std::move(closed)]() mutable {
    self->drainTaps();  // what was pushed before the taps were detached
    std::vector<Kept> kept;
    std::string line;
    for (const auto& t : self->tracks_) {
      if (t->file) t->file->finish();
      t->file.reset();
      if (t->frames < 1) continue;
      kept.push_back({t->title, t->path, t->startHost, t->frames});
      line += std::string(line.empty() ? "" : ", ") + "\"" + t->title + ":" + std::to_string(t->frames) + "\"";
    }
    if (Args::has("--multitrack-test")) Log::line("multitrack-test: frames=[" + line + "]");
    for (const auto& t : self->tracks_)
      if (t->frames < 1) ::unlink(t->path.c_str());
    // The session (and its taps) is let go on the main thread.
    Dispatch::main([self = std::move(self), kept = std::move(kept), closed = std::move(closed)]() mutable {
      closed(std::move(kept));
      self.reset();
    });
  });
}

void MultitrackSession::programAudio(const AudioChunk& chunk) {
  if (!open_.load() || tracks_.empty() || tracks_[0]->tap) return;
  q_.async([self = shared_from_this(), chunk] {
    self->write(*self->tracks_[0], chunk.data ? chunk.data->data() : nullptr, chunk.frames, chunk.pts);
  });
}

void MultitrackSession::drainTaps() {
  for (const auto& t : tracks_) {
    if (!t->tap) continue;
    for (;;) {
      double first = 0;
      int n = t->tap->drain(scratch_.data(), maxDrain, maxDrain, first);
      if (n <= 0) break;
      // The tap's frames run on without gaps from its first block.
      write(*t, scratch_.data(), n, first + double(t->frames) / StemTap::rate);
    }
  }
}

void MultitrackSession::write(Track& t, const float* interleaved, int frames, double host) {
  if (frames < 1 || !interleaved || !t.file) return;
  if (!t.file->sound(interleaved, frames, host)) {
    std::string why = t.file->lastError();
    t.file.reset();  // later sound for this track is dropped
    std::string name = Files::nameOf(t.path);
    Dispatch::main([name, why] { Output::shared().addLog("multitrack", "Multitrack: " + name + ": " + (why.empty() ? "write failed" : why), true); });
    return;
  }
  if (!t.startHost) t.startHost = host;
  t.frames += frames;
}
