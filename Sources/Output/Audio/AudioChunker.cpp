#include "Output/Audio/AudioChunker.h"

#include <algorithm>
#include <cmath>

#include "Output/Audio/ProgramAudioTap.h"

AudioChunker::AudioChunker(ProgramAudioTap& tap, double now, std::function<void(const AudioChunk&)> deliver)
    : tap_(tap), deliver_(std::move(deliver)), T_(now) {
  buf_.reserve(96000 * 2);
}

void AudioChunker::pass(double now) {
  int n = tap_.drain(scratch_, 48000);
  lastDrained_ = n;
  if (n > 0) {
    buf_.insert(buf_.end(), scratch_.begin(), scratch_.end());
    for (int row = 1; row <= 3; ++row) {
      auto& alt = alt_[row - 1];
      if (tap_.drainAlt(row, n, scratch_)) {
        alt.insert(alt.end(), scratch_.begin(), scratch_.end());
      } else {
        alt.clear();
        tap_.skipAlt(row);
      }
    }
  }
  double last = tap_.lastPush.load();
  bool live = last != 0 && last > now - 0.25;
  // This thread was held up itself (the whole process stood still): the mixer gets a pass to
  // catch up before its silence counts.
  bool heldUp = lastPass_ > 0 && now - lastPass_ > 0.1;
  lastPass_ = now;
  if (!live && heldUp && !idle_) return;
  if (live) {
    if (idle_) resume();
  } else if (!(!silentPass_ && !buf_.empty())) {
    if (!silentPass_) {
      T_ += double(S_) / AudioChunk::rate;
      S_ = 0;
      idle_ = true;
    }
    int64_t due = int64_t(std::floor((now - T_) * AudioChunk::rate));
    if (due - S_ > kMaxSilence) {
      // The clock jumped (the computer slept): a second of silence at most, then the timeline
      // goes on from now instead of flooding the consumers with the whole gap.
      T_ += double(due - S_ - kMaxSilence) / AudioChunk::rate;
      due = S_ + kMaxSilence;
    }
    silentPass_ = true;
    while (due - S_ >= chunk) {
      deliver_(AudioChunk::silent(chunk, T_ + double(S_) / AudioChunk::rate));
      S_ += chunk;
      sent_ = true;
    }
    return;
  }
  drift(now);
  deliverBuffered();
  // The mixer went quiet with less than a chunk left: it is padded into one last chunk, so
  // silence follows promptly instead of the remainder holding the timeline up.
  if (!live && !buf_.empty() && buf_.size() < size_t(chunk) * 2) {
    buf_.resize(size_t(chunk) * 2, 0.0f);
    for (auto& alt : alt_)
      if (!alt.empty()) alt.resize(size_t(chunk) * 2, 0.0f);
    sendChunk(buf_, true);
  }
  silentPass_ = false;
}

void AudioChunker::resume() {
  // The mixer's own time for the first frame buffered, not the time it was drained.
  double first = tap_.timeOf(tap_.drained() - int64_t(buf_.size() / 2));
  int64_t gap = std::llround((first - (T_ + double(S_) / AudioChunk::rate)) * AudioChunk::rate);
  if (!sent_ || std::llabs(gap) > kMaxSilence) {
    S_ = 0;
    T_ = first;
  } else {
    // Consumers count frames after their first chunk, so the sound goes on where the silence
    // stopped: a gap is filled, and what overlaps the silence already sent is left out (it
    // would put every later frame that much late).
    shift(gap, 0);
  }
  k_ = 0, A_ = 0, H_ = 0;
  idle_ = false;
}

int64_t AudioChunker::shift(int64_t frames, size_t at) {
  auto move = [&](std::vector<float>& b) {
    size_t from = std::min(at * 2, b.size());
    if (frames > 0) b.insert(b.begin() + long(from), size_t(frames) * 2, 0.0f);
    else b.erase(b.begin() + long(from), b.begin() + long(std::min(from + size_t(-frames) * 2, b.size())));
  };
  size_t before = buf_.size();
  move(buf_);
  for (auto& alt : alt_)
    if (!alt.empty()) move(alt);
  return (int64_t(buf_.size()) - int64_t(before)) / 2;
}

void AudioChunker::drift(double now) {
  double last = tap_.lastPush.load();
  if (lastDrained_ <= 0 || last == 0 || last == H_) return;
  H_ = last;
  // The chunks' time of the next frame to drain against the mixer's time of that same frame:
  // exact, where the time of the last push would add the jitter of when this pass drained, and
  // a correction after a jump (the device skipped ahead) would stop a few ms short.
  double o = T_ + double(S_ + int64_t(buf_.size() / 2)) / AudioChunk::rate - tap_.timeOf(tap_.drained());
  // Both sides name the same frame, so they agree exactly unless the device's time jumped
  // (moved at once, at the frame where it jumped) or its clock runs apart from the shared clock
  // (taken out a frame per chunk).
  bool jumped = k_ > 0 && std::fabs(o - d_) > kJump;
  d_ = k_ == 0 ? o : d_ + (o - d_) * 0.02;
  ++k_;
  if (jumped || (k_ > 20 && std::fabs(d_) > 5 * kJump)) {
    int64_t c = std::llround(std::clamp(o, -1.0, 1.0) * AudioChunk::rate);
    int64_t buffered = int64_t(buf_.size() / 2);
    int64_t at = std::clamp<int64_t>(tap_.jumpAt() - (tap_.drained() - buffered), 0, buffered);
    d_ = o + double(shift(-c, size_t(at))) / AudioChunk::rate;
    A_ = 0;
    return;
  }
  if (k_ <= 20) return;
  double u = std::fabs(d_);
  if (u > 0.001) {
    A_ = d_ > 0 ? 1 : -1;
  } else if (u < 0.0003) {
    A_ = 0;
  }
}

void AudioChunker::deliverBuffered() {
  while (buf_.size() >= size_t(chunk) * 2) {
    if (A_ != 0 && buf_.size() >= size_t(chunk) * 2 + 2) {
      auto fix = [this](std::vector<float>& b) {
        if (b.size() < size_t(chunk) * 2 + 2) return;
        if (A_ > 0) b.erase(b.begin() + 1024, b.begin() + 1026);
        else b.insert(b.begin() + 1024, {b[1024], b[1025]});
      };
      fix(buf_);
      for (auto& alt : alt_) fix(alt);
    }
    sendChunk(buf_, false);
  }
}

void AudioChunker::sendChunk(std::vector<float>& buffer, bool padded) {
  const size_t take = size_t(chunk) * 2;
  auto data = std::make_shared<std::vector<float>>(buffer.begin(), buffer.begin() + long(take));
  float top = 0;
  for (float s : *data) top = std::max(top, std::fabs(s));
  peak_ = std::max(top, peak_ * 0.9f);
  buffer.erase(buffer.begin(), buffer.begin() + long(take));
  AudioChunk c;
  c.data = data;
  c.frames = chunk;
  c.pts = T_ + double(S_) / AudioChunk::rate;
  c.silence = false;
  for (int row = 1; row <= 3; ++row) {
    auto& alt = alt_[row - 1];
    if (alt.size() >= take) {
      c.alts[row] = std::make_shared<std::vector<float>>(alt.begin(), alt.begin() + long(take));
      alt.erase(alt.begin(), alt.begin() + long(take));
    } else if (padded) {
      alt.clear();
    }
  }
  S_ += chunk;
  sent_ = true;
  deliver_(c);
}
