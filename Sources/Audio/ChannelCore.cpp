#include "Audio/ChannelCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "Audio/AudioBuses.h"
#include "Audio/AudioSink.h"
#include "Audio/Denoise/Vldn.h"
#include "Audio/Denoise/Vlgt.h"
#include "Audio/EqCascade.h"
#include "Audio/Smoothing.h"
#include "Helpers/Wide.h"
#include "Platform/Dispatch/Dispatch.h"

using Smoothing::approach;
using Smoothing::step;

namespace {
void keepMax(std::atomic<float>& a, float v) {
  if (v > a.load(std::memory_order_relaxed)) a.store(v, std::memory_order_relaxed);
}
}  // namespace

ChannelCore::ChannelCore(std::string coreId, std::shared_ptr<AudioFeed> f, float afvGain)
    : id(std::move(coreId)),
      feed(std::move(f)),
      afvT(afvGain),
      afvC(afvGain),
      l_(new float[kRing]()),
      r_(new float[kRing]()) {}

ChannelCore::~ChannelCore() {
  vldn_destroy(denoise_.exchange(nullptr));
  vlgt_destroy(strong_.exchange(nullptr));
}

void ChannelCore::publish(const ChannelParams& params) {
  if (params.delayFrames > 0 && !delay_) {
    delay_.reset(new float[size_t(kDelayFrames) * 2]());
    delayBuf_.store(delay_.get(), std::memory_order_release);
  }
  if (params.voice == 1 && !denoise_.load(std::memory_order_relaxed))
    denoise_.store(vldn_create(), std::memory_order_release);
  if (params.voice == 2 && !strong_.load(std::memory_order_relaxed)) strong_.store(vlgt_create(), std::memory_order_release);
  {
    std::lock_guard<TryLock> hold(lock_);
    pending_ = params;
    pendingSeq_ += 1;
  }
  if ((params.voice != 1 && denoise_.load(std::memory_order_relaxed)) || (params.voice != 2 && strong_.load(std::memory_order_relaxed)))
    releaseDenoise(20);
}

// The render thread may still be inside the engine: wait until it has finished a block with
// the latest parameters, checking four times a second for 5 s; after that the engine stays
// until the core goes.
void ChannelCore::releaseDenoise(int tries) {
  std::weak_ptr<ChannelCore> weak = weak_from_this();
  if (weak.expired()) return;  // not shared: the destructor frees it
  Dispatch::after(0.25, [weak, tries] {
    auto self = weak.lock();
    if (!self) return;
    int32_t mode;
    int64_t latest;
    {
      std::lock_guard<TryLock> hold(self->lock_);
      mode = self->pending_.voice;
      latest = self->pendingSeq_;
    }
    bool light = mode != 1 && self->denoise_.load(std::memory_order_relaxed);
    bool strong = mode != 2 && self->strong_.load(std::memory_order_relaxed);
    if (!light && !strong) return;
    if (self->seqDone.load(std::memory_order_acquire) == latest) {
      if (light) vldn_destroy(self->denoise_.exchange(nullptr));
      if (strong) vlgt_destroy(self->strong_.exchange(nullptr));
      return;
    }
    if (tries > 1) self->releaseDenoise(tries - 1);
  });
}

void ChannelCore::takeParams() {
  if (!lock_.try_lock()) return;  // busy: this block runs with the previous parameters
  if (pendingSeq_ != seq) {
    p = pending_;
    seq = pendingSeq_;
    const CompSettings& s = p.compS;
    comp.T = float(s.threshold);
    comp.W = float(s.knee);
    comp.R = float(std::max(s.ratio, 1.0));
    comp.att = float(1 - std::exp(-1 / (std::max(s.attack, 0.05) * 48)));
    comp.rel = float(1 - std::exp(-1 / (std::max(s.release, 1.0) * 48)));
    comp.makeup = float(std::pow(10.0, s.makeup / 20));
    comp.on = p.comp;
  }
  lock_.unlock();
}

void ChannelCore::snap() {
  panC = p.pan;
  faderC = faderT.load(std::memory_order_relaxed);
  afvC = afvT.load(std::memory_order_relaxed);
  cueC = cueT.load(std::memory_order_relaxed);
  pvwC = pvwT.load(std::memory_order_relaxed);
  meetC = p.meet;
  duckC = duckT.load(std::memory_order_relaxed);
  streamC = p.streamLevel;
  guestC = p.guestLevel;
  monC = p.monLevel;
  trimC = p.trim;
  if (!p.gate) gateC = 1;
  voiceRan = false;
  voiceRed.store(0, std::memory_order_relaxed);
}

VL_WIDE void ChannelCore::process(int n, AudioBuses& b, AudioSink* stem) {
  float* l = l_.get();
  float* r = r_.get();
  takeParams();
  guestSent = false;
  bool got = reader.read(*feed, l, r, n);
  if (got) {
    float w = std::max(Smoothing::peak(l, n), Smoothing::peak(r, n));
    keepMax(livePeak, w * p.trim);
    quiet = 0;
  } else if (++quiet >= 5) {
    // Silent for five reads: the tails have died away, so the channel costs nothing.
    quiet = 5;
    if (stem) stem->silence(n);
    snap();
    seqDone.store(seq, std::memory_order_release);
    return;
  }

  float afvTarget = afvT.load(std::memory_order_relaxed);
  float cueTarget = cueT.load(std::memory_order_relaxed);
  float pvwTarget = pvwT.load(std::memory_order_relaxed);
  if (afvTarget < 0.0001f && afvC < 0.0001f && cueTarget == 0 && pvwTarget == 0 && cueC < 0.0001f && pvwC < 0.0001f) {
    if (stem) stem->push(l, r, n);
    snap();
    seqDone.store(seq, std::memory_order_release);
    return;
  }

  float duckOld = 1, duckNew = 1;
  float duckTarget = duckT.load(std::memory_order_relaxed);
  if (duckTarget != 1 || duckC != 1) {
    duckOld = duckC;
    duckC = approach(duckC, duckTarget, step(n, duckTau.load(std::memory_order_relaxed) * 48000));
    duckNew = duckC;
  }

  float old = trimC;
  trimC = approach(trimC, p.trim, step(n, 960));
  Smoothing::ramp2(l, r, n, old, trimC);

  float* line = delayBuf_.load(std::memory_order_acquire);
  if (p.delayFrames > 0 && line) {
    int d = std::min(p.delayFrames, kDelayFrames - 1);
    for (int i = 0; i < n; ++i) {
      line[2 * delayPos_] = l[i];
      line[2 * delayPos_ + 1] = r[i];
      int from = (delayPos_ - d + kDelayFrames) % kDelayFrames;
      l[i] = line[2 * from];
      r[i] = line[2 * from + 1];
      if (++delayPos_ >= kDelayFrames) delayPos_ = 0;
    }
  }

  cleanVoice(n);

  runEq(n);
  if (eqTap.load(std::memory_order_relaxed)) eqAna_.write(l, r, n);

  if (comp.active()) comp.process(l, r, n);
  compRed.store(p.comp ? comp.red : 0.0f, std::memory_order_relaxed);

  float blockPeak = std::max(Smoothing::peak(l, n), Smoothing::peak(r, n));
  keepMax(prePeak, blockPeak);
  runGate(n, blockPeak);
  runPan(n);
  if (stem) stem->push(l, r, n);

  old = cueC;
  cueC = approach(cueC, cueTarget, step(n, 480));
  if (old > 0 || cueC > 0) Smoothing::addRamped(b.cueL, b.cueR, l, r, n, old, cueC);

  old = faderC;
  faderC = approach(faderC, faderT.load(std::memory_order_relaxed), step(n, 720));
  Smoothing::ramp2(l, r, n, old, faderC);

  old = pvwC;
  pvwC = approach(pvwC, pvwTarget, step(n, 2880));
  if ((old > 0 || pvwC > 0) && (p.routeMonitor || p.hears || p.pvwTap))
    Smoothing::addRamped(b.pvwL, b.pvwR, l, r, n, old, pvwC);

  old = afvC;
  afvC = approach(afvC, afvTarget, step(n, 1200));
  Smoothing::ramp2(l, r, n, old, afvC);
  if (n == 0) {
    seqDone.store(seq, std::memory_order_release);
    return;
  }

  ana_.write(l, r, n);
  float post = std::max(Smoothing::peak(l, n), Smoothing::peak(r, n));
  keepMax(peak, post);
  if (post != 0) sends(n, b, duckOld, duckNew);
  seqDone.store(seq, std::memory_order_release);
}

// Voice cleaning: "light" runs the denoise engine, "strong" the speech network; without its
// engine a mode passes the sound unchanged. A first run or a changed mode restarts the
// engine from the targets.
void ChannelCore::cleanVoice(int n) {
  int32_t mode = p.voice;
  vldn_state* light = mode == 1 ? denoise_.load(std::memory_order_acquire) : nullptr;
  vlgt_state* strong = mode == 2 ? strong_.load(std::memory_order_acquire) : nullptr;
  if ((!light && !strong) || n < 1) {
    if (voiceRan) {
      voiceRan = false;
      voiceLive.store(false, std::memory_order_relaxed);
      voiceRed.store(0, std::memory_order_relaxed);
    }
    return;
  }
  int reset = 0;
  if (!voiceRan || mode != voiceRanMode) {
    voiceRanMode = mode;
    voiceWetC = p.voiceWet;
    voiceDryC = p.voiceDry;
    reset = 1;
  }
  float wetOld = voiceWetC, dryOld = voiceDryC, k = step(n, 1440);
  voiceWetC = approach(voiceWetC, p.voiceWet, k);
  voiceDryC = approach(voiceDryC, p.voiceDry, k);
  if (strong) {
    vlgt_process(strong, l_.get(), r_.get(), n, reset, wetOld, voiceWetC, dryOld, voiceDryC);
    voiceRed.store(vlgt_reduction_db(strong), std::memory_order_relaxed);
  } else {
    vldn_process(light, l_.get(), r_.get(), n, mode, reset, wetOld, voiceWetC, dryOld, voiceDryC);
    voiceRed.store(vldn_reduction_db(light), std::memory_order_relaxed);
  }
  voiceRan = true;
  voiceLive.store(true, std::memory_order_relaxed);
}

void ChannelCore::runEq(int n) {
  if (!p.eqLive) return;
  const BiquadCoefs* c[6];
  BiquadState* s[6];
  int m = 0;
  for (int band = 0; band < 6; ++band) {
    if (!(p.eqLive & (1 << band))) continue;
    c[m] = &p.eq[size_t(band)];
    s[m++] = &eqS[size_t(band)];
  }
  EqCascade::run(c, s, m, l_.get(), r_.get(), n);
}

VL_WIDE void ChannelCore::runGate(int n, float blockPeak) {
  float old = gateC;
  if (p.gate) {
    float target = 1, k = 192;
    if (blockPeak > p.gateThr) {
      gateHeld = 0;
    } else {
      gateHeld += n;
      if (gateHeld >= 14400) {
        target = 0.0316f;
        k = 3840;
      }
    }
    gateC = approach(gateC, target, step(n, k));
  } else if (gateC != 1) {
    gateC = approach(gateC, 1, step(n, 480));
  } else {
    return;
  }
  Smoothing::ramp2(l_.get(), r_.get(), n, old, gateC);
}

VL_WIDE void ChannelCore::runPan(int n) {
  float old = panC;
  panC = approach(panC, p.pan, step(n, 960));
  if (old == 0 && panC == 0) return;
  float* l = l_.get();
  float* r = r_.get();
  float d = (panC - old) / float(n);
  constexpr float halfPi = float(M_PI / 2);
  if (d == 0) {  // a settled pan: the two factors are the same for every frame
    bool left = panC <= 0;
    float th = left ? (panC + 1) * halfPi : panC * halfPi;
    float c = std::cos(th), s = std::sin(th);
    for (int i = 0; i < n; ++i) {
      if (left) {
        l[i] = l[i] + c * r[i];
        r[i] = s * r[i];
      } else {
        float x = l[i];
        l[i] = c * x;
        r[i] = s * x + r[i];
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    float q = old + float(i) * d;
    if (q <= 0) {
      float th = (q + 1) * halfPi;
      l[i] = l[i] + std::cos(th) * r[i];
      r[i] = std::sin(th) * r[i];
    } else {
      float th = q * halfPi;
      float x = l[i];
      l[i] = std::cos(th) * x;
      r[i] = std::sin(th) * x + r[i];
    }
  }
}

VL_WIDE void ChannelCore::sends(int n, AudioBuses& b, float duckOld, float duckNew) {
  const float* l = l_.get();
  const float* r = r_.get();
  auto duck = [&](int bit, float& a, float& z) {
    if (p.duckMask & (1 << bit)) {
      a *= duckOld;
      z *= duckNew;
    }
  };
  float k720 = step(n, 720);
  if (p.routeMonitor) {
    float a = 1, z = 1;
    duck(3, a, z);
    Smoothing::addRamped(b.dirL, b.dirR, l, r, n, a, z);
  } else {
    float a = streamC;
    streamC = approach(streamC, p.streamLevel, k720);
    float z = streamC;
    duck(0, a, z);
    if (p.mixMask & 1) {
      Smoothing::addRamped(b.progL, b.progR, l, r, n, a, z);
    }
    for (int k = 0; k < 3; ++k) {
      if (!(p.mixMask & (2 << k))) continue;
      Smoothing::addRamped(b.altL[size_t(k)], b.altR[size_t(k)], l, r, n, a, z);
    }
    if (p.hears) {
      a = monC;
      monC = approach(monC, p.monLevel, k720);
      z = monC;
      duck(3, a, z);
      Smoothing::addRamped(b.monL, b.monR, l, r, n, a, z);
    }
    if (p.toGuests) {
      a = guestC;
      guestC = approach(guestC, p.guestLevel, k720);
      z = guestC;
      duck(1, a, z);
      Smoothing::addRamped(b.gstL, b.gstR, l, r, n, a, z);
      guestSent = true;
      guestG = z;
    }
  }
  float a = meetC;
  meetC = approach(meetC, p.meet, k720);
  float z = meetC;
  if (a > 0 || z > 0) {
    duck(2, a, z);
    Smoothing::addRamped(b.meetL, b.meetR, l, r, n, a, z);
  }
}

void ChannelCore::recent(int count, bool eq, float* out) const { (eq ? eqAna_ : ana_).recent(count, out); }
