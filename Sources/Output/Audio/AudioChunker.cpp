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
  if (live) {
    if (idle_) {
      S_ = 0;
      // The chunks take the mixer's own time for their first frame, not the time it was drained.
      T_ = tap_.timeOf(tap_.drained() - int64_t(buf_.size() / 2));
      k_ = 0, A_ = 0, H_ = 0;
      idle_ = false;
    }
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

void AudioChunker::drift(double now) {
  double last = tap_.lastPush.load();
  if (lastDrained_ <= 0 || last == 0 || last == H_) return;
  H_ = last;
  double o = T_ + double(S_ + int64_t(buf_.size() / 2)) / AudioChunk::rate - last;
  d_ = k_ == 0 ? o : d_ + (o - d_) * 0.02;
  ++k_;
  if (k_ == 200) e_ = d_;
  if (k_ <= 200) return;
  double u = std::fabs(d_ - e_);
  if (u > 0.06) {
    double x = o - e_;
    int64_t c = x >= 0.25 ? 12000 : std::llround(std::max(x, -0.25) * AudioChunk::rate);
    int64_t moved = 0;
    if (c > 0) {
      size_t drop = std::min(size_t(2 * c), buf_.size());
      buf_.erase(buf_.begin(), buf_.begin() + long(drop));
      for (auto& alt : alt_) alt.erase(alt.begin(), alt.begin() + long(std::min(drop, alt.size())));
      moved = -int64_t(drop / 2);
    } else if (c < 0) {
      buf_.insert(buf_.begin(), size_t(-c) * 2, 0.0f);
      for (auto& alt : alt_)
        if (!alt.empty()) alt.insert(alt.begin(), size_t(-c) * 2, 0.0f);
      moved = -c;
    }
    d_ = o + double(moved) / AudioChunk::rate;
    A_ = 0;
  } else if (u > 0.02) {
    A_ = d_ > e_ ? 1 : -1;
  } else if (u < 0.005) {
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
  deliver_(c);
}
