#include "Audio/FeedReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Audio/AudioClock.h"
#include "Audio/AudioFeed.h"
#include "Helpers/Wide.h"

namespace {
// Reads the writer's published position and hands back the space the reader freed.
void publish(AudioFeed& feed) {
  feed.wSeen = feed.wPub.load(std::memory_order_acquire);
  if (feed.rPub.load(std::memory_order_relaxed) != feed.rPriv) feed.rPub.store(feed.rPriv, std::memory_order_release);
}

void silence(float* left, float* right, int n) {
  std::memset(left, 0, sizeof(float) * size_t(n));
  std::memset(right, 0, sizeof(float) * size_t(n));
}

// The cubic through four frames (Catmull-Rom), as the weight of each frame at position x
// between the second and the third.
inline float weight0(float x) { return x * (-0.5f + x * (1.0f - 0.5f * x)); }
inline float weight1(float x) { return 1.0f + x * x * (-2.5f + 1.5f * x); }
inline float weight2(float x) { return x * (0.5f + x * (2.0f - 1.5f * x)); }
inline float weight3(float x) { return x * x * (-0.5f + 0.5f * x); }

// Output frames interpolated per pass; their source frames (at most 4.02 per output at the
// highest producer rate, plus the four of the history) are first copied out of the ring into
// one straight run per side, so the loops read without wrapping or interleaving.
constexpr int kPass = 128;
constexpr int kPassFrames = 4 + 5 + int(kPass * 4.03);

// One output from the four frames at `a` and the weights of output i.
[[gnu::always_inline]] inline float tap(const float* a, const float (*w)[kPass], int i) {
  return a[0] * w[0][i] + a[1] * w[1][i] + a[2] * w[2][i] + a[3] * w[3][i];
}

typedef float Oct __attribute__((vector_size(8 * sizeof(float))));
typedef int32_t OctIndex __attribute__((vector_size(8 * sizeof(int32_t))));

// Eight outputs in a row from the eight windows starting at `a`, one frame apart.
[[gnu::always_inline]] inline void tap8(const float* a, const float (*w)[kPass], int i, float* out) {
  Oct y{};
  for (int k = 0; k < 4; ++k) {
    Oct x, g;
    std::memcpy(&x, a + k, sizeof x);
    std::memcpy(&g, w[k] + i, sizeof g);
    y += x * g;
  }
  std::memcpy(out, &y, sizeof y);
}

// Eight outputs whose windows start `d` frames after `a` (each below 13): the sixteen frames
// from `a` are loaded once and every tap picks its eight from them.
[[gnu::always_inline]] inline void tap8Spread(const float* a, OctIndex d, const float (*w)[kPass], int i, float* out) {
  Oct lo, hi, y{};
  std::memcpy(&lo, a, sizeof lo);
  std::memcpy(&hi, a + 8, sizeof hi);
  for (int k = 0; k < 4; ++k) {
    Oct g;
    std::memcpy(&g, w[k] + i, sizeof g);
    y += __builtin_shuffle(lo, hi, d + k) * g;
  }
  std::memcpy(out, &y, sizeof y);
}

inline void shiftIn(float* h, float v) {
  h[0] = h[1];
  h[1] = h[2];
  h[2] = h[3];
  h[3] = v;
}

// The media time of the frame at the read position, from the newest stamp at or before it;
// when every stamp lies ahead of it (a producer far ahead of the reader), from the oldest.
void updateHeard(AudioFeed& feed, int n) {
  double blockHost = AudioClock::blockHost.load(std::memory_order_relaxed);
  if (blockHost <= 0 || feed.stampN.load(std::memory_order_acquire) <= 0) return;
  int64_t best = -1, after = -1;
  double bestItem = 0, afterItem = 0;
  for (int i = 0; i < AudioFeed::kStamps; ++i) {
    int64_t p = feed.stampW[size_t(i)].load(std::memory_order_acquire);
    if (p < 0 || feed.rPriv - p >= feed.capacity || p <= best) continue;
    double item = feed.stampItem[size_t(i)].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (feed.stampW[size_t(i)].load(std::memory_order_relaxed) != p) continue;  // rewritten meanwhile
    if (p <= feed.rPriv) {
      best = p;
      bestItem = item;
    } else if (after < 0 || p < after) {
      after = p;
      afterItem = item;
    }
  }
  if (best < 0 && after >= 0) best = after, bestItem = afterItem;
  if (best < 0) return;
  double rate = feed.rate.load(std::memory_order_relaxed);
  feed.heardItem.store(bestItem + double(feed.rPriv - best) / rate, std::memory_order_relaxed);
  feed.heardHost.store(double(n) / AudioFeed::kRate + blockHost + AudioClock::latency.load(std::memory_order_relaxed),
                       std::memory_order_relaxed);
}
}  // namespace

// Where the frame to be heard at host time `host` lies in the ring (fractional position), from
// the due times of the stamps; none when no stamp carries one. The newest stamp already due
// by then maps the position; a later stamp not yet due caps it, so the sound after a jump in
// the producer's clock waits for its own time.
std::optional<double> FeedReader::duePosition(const AudioFeed& feed, double host) {
  double rate = feed.rate.load(std::memory_order_relaxed);
  int64_t dueP = -1;
  double dueAt = 0;
  int64_t aheadP[AudioFeed::kStamps];
  double aheadAt[AudioFeed::kStamps];
  int ahead = 0;
  for (int i = 0; i < AudioFeed::kStamps; ++i) {
    int64_t p = feed.stampW[size_t(i)].load(std::memory_order_acquire);
    if (p < 0) continue;
    double h = feed.stampHost[size_t(i)].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (feed.stampW[size_t(i)].load(std::memory_order_relaxed) != p || !(h > 0)) continue;
    double at = double(p) + (host - h) * rate;
    if (at >= double(p)) {
      if (p > dueP) dueP = p, dueAt = at;
    } else {
      aheadP[ahead] = p;
      aheadAt[ahead++] = at;
    }
  }
  std::optional<double> out;
  if (dueP >= 0) out = dueAt;
  int64_t capP = -1;
  for (int i = 0; i < ahead; ++i) {
    bool caps = out ? aheadP[i] > dueP && double(aheadP[i]) <= *out : true;
    if (caps && (capP < 0 || aheadP[i] < capP)) capP = aheadP[i], out = aheadAt[i];
  }
  return out;
}

int64_t FeedReader::target(const AudioFeed& feed, int n) {
  double ratio = feed.rate.load(std::memory_order_relaxed) / AudioFeed::kRate;
  int64_t maxChunk = feed.maxChunk.load(std::memory_order_relaxed);
  int64_t delay = feed.syncDelay.load(std::memory_order_relaxed);
  return std::max<int64_t>(512, int64_t(1.5 * ratio * n + 1.25 * double(maxChunk))) + int64_t(double(delay) * ratio);
}

void FeedReader::skipTo(AudioFeed& feed, int64_t pos) {
  if (pos <= feed.rPriv) return;
  // The history takes the frames just before the new position, so the interpolation never spans
  // the cut (a cubic through a jump swings past both sides). Frames before the old position may
  // already be overwritten: only frames from there on are taken.
  for (int64_t p = std::max(feed.rPriv, pos - 4); p < pos; ++p) {
    const float* f = feed.frame(p);
    shiftIn(hl, f[0]);
    shiftIn(hr, f[1]);
  }
  feed.rPriv = pos;
}

bool FeedReader::read(AudioFeed& feed, float* left, float* right, int n) {
  if (n <= 0) return false;
  if (feed.flushRequest.exchange(false, std::memory_order_acq_rel)) {
    publish(feed);
    feed.rPriv = std::max(feed.rPriv, feed.wSeen);
    primed = false;
  }
  publish(feed);
  double blockHost = AudioClock::blockHost.load(std::memory_order_relaxed);
  // The output's time did not go on from the last block (the device skipped a cycle or started
  // afresh): what is heard from now on is that much earlier or later in the producer's time.
  bool outputJumped = blockHost > 0 && nextHost > 0 && std::fabs(blockHost - nextHost) > kOutputJump;
  nextHost = blockHost > 0 ? blockHost + double(n) / AudioFeed::kRate : 0;
  if (blockHost > 0) {
    // A producer on a clock of its own (a file) says when each frame is due: the block plays what
    // is due when it is heard, so its fill level (and with it the drift control) plays no part.
    double heard = blockHost + AudioClock::latency.load(std::memory_order_relaxed) -
                   double(feed.syncDelay.load(std::memory_order_relaxed)) / AudioFeed::kRate;
    if (auto due = duePosition(feed, heard)) {
      if (outputJumped) primed = false;  // starts again on the due frame, no slow slide back
      return readTimed(feed, left, right, n, *due);
    }
  }
  double ratio = feed.rate.load(std::memory_order_relaxed) / AudioFeed::kRate;
  int64_t T = target(feed, n);

  int64_t delay = feed.syncDelay.load(std::memory_order_relaxed);
  if (delay != delayIn) {
    if (delay > delayIn) {
      primed = false;  // silent until the larger target has filled
    } else {
      publish(feed);
      if (primed) skipTo(feed, feed.wSeen - T);
      else feed.rPriv = std::max(feed.rPriv, feed.wSeen - T);
    }
    delayIn = delay;
  }
  int64_t fill = feed.wSeen - feed.rPriv;

  // A writer refused since the last read has filled the ring as far as it can: a target above
  // that fill would never come, so the reader starts as it is.
  int64_t overflows = feed.overflows.load(std::memory_order_relaxed);
  bool refused = overflows != overflowsSeen;
  overflowsSeen = overflows;

  if (!primed) {
    if (fill < T && !refused) {
      silence(left, right, n);
      running = false;
      return false;
    }
    primed = true;
    err = 0;
    frac = 0;
    std::fill(std::begin(hl), std::end(hl), 0.0f);
    std::fill(std::begin(hr), std::end(hr), 0.0f);
  }

  // Skipping ahead only ever moves forward: a target above three quarters of the ring (a large
  // lip-sync delay on a high-rate producer) must not move the read position back over frames
  // already played, which the writer may have overwritten since.
  if (fill > std::max(2 * T, T + 4800) || fill > feed.capacity * 3 / 4) skipTo(feed, feed.wSeen - T);

  publish(feed);
  int64_t avail = feed.wSeen - feed.rPriv;

  err += ((double(avail) - double(T)) / double(T) - err) * 0.02;
  double step = ratio * (1.0 + std::clamp(0.004 * err, -0.005, 0.005));

  if (avail < int64_t(frac + step * n) + 1) {
    underruns += 1;
    primed = false;
    silence(left, right, n);
    running = false;
    return false;
  }

  resample(feed, left, right, n, step);
  updateHeard(feed, n);
  return true;
}

VL_WIDE void FeedReader::resample(AudioFeed& feed, float* left, float* right, int n, double step) {
  float sl[kPassFrames], sr[kPassFrames];
  int32_t at[kPass];
  float w[4][kPass];
  double phase = frac;
  int64_t pos = feed.rPriv;
  for (int done = 0; done < n;) {
    int m = std::min(kPass, n - done);
    // Output i of the pass sits at phase + i·step past the history's first frame: the frames
    // taken before it, and the weights of its four for its place between the second and third.
    for (int i = 0; i < m; ++i) {
      double p = phase + double(i) * step;
      int32_t k = int32_t(p);
      float x = float(p - double(k));
      at[i] = k;
      w[0][i] = weight0(x), w[1][i] = weight1(x), w[2][i] = weight2(x), w[3][i] = weight3(x);
    }
    int taken = at[m - 1];
    std::copy(std::begin(hl), std::end(hl), sl);
    std::copy(std::begin(hr), std::end(hr), sr);
    int64_t ring = pos % feed.capacity;
    const float* f = feed.frame(0);
    for (int j = 0; j < taken;) {
      int run = int(std::min<int64_t>(taken - j, feed.capacity - ring));
      for (int q = 0; q < run; ++q) {
        sl[4 + j + q] = f[2 * (ring + q)];
        sr[4 + j + q] = f[2 * (ring + q) + 1];
      }
      j += run;
      ring = 0;
    }
    float* outL = left + done;
    float* outR = right + done;
    int i = 0;
    // Near the output's own rate (the drift control keeps a producer on the same clock within
    // 0.5 % of it) eight outputs in a row mostly take eight frames in a row: their windows are
    // then four straight loads each, one for every tap. A slower producer's eight lie within
    // sixteen frames, picked out per tap; a faster one's go one output at a time.
    for (; i + 8 <= m; i += 8) {
      int span = at[i + 7] - at[i];
      if (span == 7) {
        tap8(sl + at[i], w, i, outL + i);
        tap8(sr + at[i], w, i, outR + i);
      } else if (span <= 12 && at[i] + 16 <= taken + 4) {  // the sixteen frames are all copied in
        OctIndex d;
        std::memcpy(&d, at + i, sizeof d);
        d -= at[i];
        tap8Spread(sl + at[i], d, w, i, outL + i);
        tap8Spread(sr + at[i], d, w, i, outR + i);
      } else {
        for (int j = i; j < i + 8; ++j) outL[j] = tap(sl + at[j], w, j), outR[j] = tap(sr + at[j], w, j);
      }
    }
    for (; i < m; ++i) outL[i] = tap(sl + at[i], w, i), outR[i] = tap(sr + at[i], w, i);
    for (int k = 0; k < 4; ++k) hl[k] = sl[taken + k], hr[k] = sr[taken + k];
    pos += taken;
    phase += double(m - 1) * step - double(taken) + step;
    done += m;
  }
  frac = phase;
  feed.rPriv = pos;
  running = true;
}

bool FeedReader::readTimed(AudioFeed& feed, float* left, float* right, int n, double due) {
  delayIn = feed.syncDelay.load(std::memory_order_relaxed);
  double rate = feed.rate.load(std::memory_order_relaxed);
  double ratio = rate / AudioFeed::kRate;
  if (primed) {
    // The output interpolates between the second and third of the last four frames taken.
    // A device that calls late now and then makes single blocks look off: the reader jumps when
    // the smoothed distance says so, or at once for a jump far beyond any such wobble.
    double e = double(feed.rPriv) - 3.0 + frac - due;  // above 0: ahead of the producer's clock
    err += (e - err) * 0.1;
    if (std::fabs(err) > kJump * rate || std::fabs(e) > kLeap * rate) primed = false;
  }
  int lead = 0;  // output frames of silence before the sound starts
  if (!primed) {
    double start = due;
    if (due < double(feed.rPriv)) {  // what comes next is not due before this block starts
      double gap = (double(feed.rPriv) - due) / ratio;
      if (gap >= double(n)) {
        silence(left, right, n);
        running = false;
        return false;
      }
      lead = int(gap);
      start = double(feed.rPriv);
    }
    int64_t first = int64_t(std::floor(start));
    if (feed.wSeen - first < 4 + int64_t(ratio * double(n - lead))) {  // not written yet
      // What lies before it is past its time and never played: its room goes back to the
      // producer, which would otherwise find the ring full and stop.
      feed.rPriv = std::clamp(first, feed.rPriv, feed.wSeen);
      silence(left, right, n);
      running = false;
      return false;
    }
    feed.rPriv = first;
    frac = 3.0 + (start - double(first));  // takes three frames first, then plays from `start`
    err = 0;
    std::fill(std::begin(hl), std::end(hl), 0.0f);
    std::fill(std::begin(hr), std::end(hr), 0.0f);
    primed = true;
  }
  // Small differences (a clock that is not quite the output's) are taken out gently, a quarter
  // of the distance per block, never faster than 0.5 %.
  double step = ratio * (1.0 - std::clamp(err / (4.0 * double(n) * ratio), -0.005, 0.005));
  if (feed.wSeen - feed.rPriv < int64_t(frac + step * double(n - lead)) + 1) {
    underruns += 1;
    primed = false;
    silence(left, right, n);
    running = false;
    return false;
  }
  if (lead > 0) silence(left, right, lead);
  resample(feed, left + lead, right + lead, n - lead, step);
  updateHeard(feed, n);
  return true;
}
