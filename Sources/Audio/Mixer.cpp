#include "Audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>

#include "Audio/AudioClock.h"
#include "Audio/Smoothing.h"
#include "Helpers/Wide.h"

using Smoothing::approach;
using Smoothing::step;

namespace {
int64_t monotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void keepMax(std::atomic<float>& a, float v) {
  if (v > a.load(std::memory_order_relaxed)) a.store(v, std::memory_order_relaxed);
}

// Stands in for a table before the first hand-over (built before main, so no guard runs on
// the render thread).
const MixTable kEmptyTable;
const MixTable& emptyTable() { return kEmptyTable; }
}  // namespace

Mixer::Mixer() : table_(std::make_shared<MixTable>()) {
  for (Dynamics* d : {&lim, &monLim, &meetLim, &altLim[0], &altLim[1], &altLim[2]}) d->lookahead(kLookaheadMs);
  // The meeting mix is always limited: its consumers are other people's ears.
  meetLim.set(-3, 0, 20, 0.00692039f, 0.000138879f, 1.21759f, true);
  pending_ = table_.get();
}

void Mixer::publish(std::shared_ptr<const MixTable> table) {
  if (!table) table = std::make_shared<MixTable>();
  std::shared_ptr<const MixTable> previous;
  {
    std::lock_guard<TryLock> hold(tableLock_);
    previous = std::move(table_);
    table_ = std::move(table);
    pending_ = table_.get();
    pendingGen_ = ++gen_;
  }
  retired_.push_back({gen_, std::move(previous)});
}

void Mixer::dropRetired(bool outputRunning) {
  if (retired_.empty()) return;
  if (!outputRunning) {
    retired_.clear();
    return;
  }
  int64_t taken = rGen_.load(std::memory_order_acquire);
  std::erase_if(retired_, [&](const Retired& r) { return r.gen <= taken; });
}

void Mixer::resetRender() {
  rTable_ = nullptr;
  rGen_.store(-1, std::memory_order_release);
}

void Mixer::takeTable() {
  if (!tableLock_.try_lock()) return;  // busy: keep the tables we have for this block
  if (pendingGen_ != rGen_.load(std::memory_order_relaxed)) {
    rTable_ = pending_;
    rGen_.store(pendingGen_, std::memory_order_release);
  }
  tableLock_.unlock();
}

void Mixer::render(float* outL, float* outR, int frames, double hostTime) {
  if (!outL || !outR || frames <= 0) return;
  renderHost.store(hostTime > 0 ? hostTime : 0, std::memory_order_relaxed);
  int64_t t0 = monotonicNs();
  for (int offset = 0; offset < frames;) {
    int n = std::min(frames - offset, AudioBuses::kMax);
    AudioClock::blockHost.store(hostTime > 0 ? hostTime + offset / 48000.0 : 0, std::memory_order_relaxed);
    renderBlock(outL + offset, outR + offset, n);
    offset += n;
  }
  renderNs.fetch_add(monotonicNs() - t0, std::memory_order_relaxed);
  renderCalls.fetch_add(1, std::memory_order_relaxed);
  renderFrames.fetch_add(frames, std::memory_order_relaxed);
  renderBeat.fetch_add(1, std::memory_order_release);
}

void Mixer::renderBlock(float* outL, float* outR, int n) {
  AudioBuses& b = buses;
  b.clear(n);
  takeTable();
  const MixTable& t = rTable_ ? *rTable_ : emptyTable();

  for (const auto& c : t.channels) c.core->process(n, b, c.stem.get());

  float kTalk = step(n, 960);
  for (const auto& talk : t.talks) {
    TalkCore& k = *talk.core;
    k.got = k.reader.read(*k.feed, k.l.get(), k.r.get(), n);
    float old = k.gC;
    k.gC = approach(k.gC, k.gT.load(std::memory_order_relaxed), kTalk);
    if (k.got && (old != 0 || k.gC != 0)) {
      Smoothing::ramp2(k.l.get(), k.r.get(), n, old, k.gC);
      if (talk.to == "host") {
        for (int i = 0; i < n; ++i) {
          b.talkL[i] += k.l[size_t(i)];
          b.talkR[i] += k.r[size_t(i)];
        }
      }
    } else {
      k.got = false;
    }
  }
  guestReturns(n);

  applyLimiterSwitch();
  float k720 = step(n, 720);
  float masterOld = masterC;
  float masterTarget = masterT.load(std::memory_order_relaxed) * agcT.load(std::memory_order_relaxed) *
                       guardT.load(std::memory_order_relaxed);
  masterC = approach(masterC, masterTarget, k720);
  Smoothing::ramp(b.progL, n, masterOld, masterC);
  Smoothing::ramp(b.progR, n, masterOld, masterC);
  if (lim.active()) lim.process(b.progL, b.progR, n);

  if (anaOn.load(std::memory_order_relaxed)) progAna_.write(b.progL, b.progR, n);
  keepMax(pkMaster, std::max(Smoothing::peak(b.progL, n), Smoothing::peak(b.progR, n)));
  kw.process(b.progL, b.progR, n);

  // The stream mute acts only on what the taps receive, never on the monitor.
  float muteOld = muteC;
  muteC = approach(muteC, muteT.load(std::memory_order_relaxed), k720);
  // The stream limiter's look-ahead delays what the tap receives: its time is that much earlier.
  double blockHost = AudioClock::blockHost.load(std::memory_order_relaxed);
  double host = blockHost > 0 ? blockHost + AudioClock::latency.load(std::memory_order_relaxed) - kLookaheadMs / 1000 : 0;
  if (muteOld == 1 && muteC == 1) {
    if (t.program) t.program->push(b.progL, b.progR, n, host);
  } else {
    std::memcpy(b.tmpL, b.progL, sizeof(float) * size_t(n));
    std::memcpy(b.tmpR, b.progR, sizeof(float) * size_t(n));
    Smoothing::ramp(b.tmpL, n, muteOld, muteC);
    Smoothing::ramp(b.tmpR, n, muteOld, muteC);
    if (t.program) t.program->push(b.tmpL, b.tmpR, n, host);
  }

  int alts = altInUse.load(std::memory_order_relaxed);
  for (int k = 0; k < 3; ++k) {
    if (!(alts & (1 << k))) continue;
    float* l = b.altL[size_t(k)];
    float* r = b.altR[size_t(k)];
    Smoothing::ramp2(l, r, n, masterOld, masterC);
    if (altLim[size_t(k)].active()) altLim[size_t(k)].process(l, r, n);
    Smoothing::ramp2(l, r, n, muteOld, muteC);
    if (t.program) t.program->pushAlt(k + 1, l, r, n);
  }

  monitorOut(outL, outR, n, masterOld, masterC);
  meeting(n);
}

void Mixer::guestReturns(int n) {
  AudioBuses& b = buses;
  const MixTable& t = rTable_ ? *rTable_ : emptyTable();
  for (const auto& g : t.guests) {
    if (!g.ring) continue;
    std::memcpy(b.tmpL, b.gstL, sizeof(float) * size_t(n));
    std::memcpy(b.tmpR, b.gstR, sizeof(float) * size_t(n));
    // A guest never hears itself: its own channel comes out of its return.
    for (const auto& c : t.channels) {
      const ChannelCore& core = *c.core;
      if (!core.guestSent || core.id != g.id) continue;
      for (int i = 0; i < n; ++i) {
        b.tmpL[i] -= core.left()[i] * core.guestG;
        b.tmpR[i] -= core.right()[i] * core.guestG;
      }
    }
    for (const auto& talk : t.talks) {
      if (!talk.core->got || (talk.to != "all" && talk.to != g.id)) continue;
      for (int i = 0; i < n; ++i) {
        b.tmpL[i] += talk.core->l[size_t(i)];
        b.tmpR[i] += talk.core->r[size_t(i)];
      }
    }
    g.ring->push(b.tmpL, b.tmpR, n);
  }
}

void Mixer::applyLimiterSwitch() {
  bool on = limOn.load(std::memory_order_relaxed);
  if (on == limApplied) return;
  limApplied = on;
  for (Dynamics* d : {&lim, &monLim, &altLim[0], &altLim[1], &altLim[2]})
    d->set(-1.5f, 0, 20, 0.0103626f, 0.000208312f, on ? 1.10344f : 1.0f, on);
}

VL_WIDE void Mixer::monitorOut(float* outL, float* outR, int n, float masterOld, float masterNew) {
  AudioBuses& b = buses;
  float kMon = step(n, monTau.load(std::memory_order_relaxed) * 48000);
  float kLev = step(n, monLevTau.load(std::memory_order_relaxed) * 48000);
  float lev0 = monLevC, prog0 = monProgC, pvw0 = monPvwC, cue0 = monCueC;
  monLevC = approach(monLevC, monLevT.load(std::memory_order_relaxed), kLev);
  monProgC = approach(monProgC, monProgT.load(std::memory_order_relaxed), kMon);
  monPvwC = approach(monPvwC, monPvwT.load(std::memory_order_relaxed), kMon);
  monCueC = approach(monCueC, monCueT.load(std::memory_order_relaxed), kMon);
  if (lev0 == 0 && monLevC == 0) {
    std::memcpy(outL, b.talkL, sizeof(float) * size_t(n));
    std::memcpy(outR, b.talkR, sizeof(float) * size_t(n));
  } else {
    Smoothing::ramp2(b.monL, b.monR, n, masterOld, masterNew);
    if (monLim.active()) monLim.process(b.monL, b.monR, n);
    float dn = 1.0f / float(n);
    float dLev = (monLevC - lev0) * dn, dProg = (monProgC - prog0) * dn, dPvw = (monPvwC - pvw0) * dn,
          dCue = (monCueC - cue0) * dn;
    for (int i = 0; i < n; ++i) {
      float fi = float(i);
      float lev = lev0 + fi * dLev, gProg = prog0 + fi * dProg, gPvw = pvw0 + fi * dPvw, gCue = cue0 + fi * dCue;
      outL[i] = b.talkL[i] + lev * (b.dirL[i] + b.cueL[i] * gCue + b.pvwL[i] * gPvw + b.monL[i] * gProg);
      outR[i] = b.talkR[i] + lev * (b.dirR[i] + b.cueR[i] * gCue + b.pvwR[i] * gPvw + b.monR[i] * gProg);
    }
  }
  float pl = Smoothing::peak(outL, n), pr = Smoothing::peak(outR, n);
  keepMax(pkMon, std::max(pl, pr));
  keepMax(pkMonL, pl);
  keepMax(pkMonR, pr);
}

void Mixer::meeting(int n) {
  AudioBuses& b = buses;
  const MixTable& t = rTable_ ? *rTable_ : emptyTable();
  float old = meetC;
  meetC = approach(meetC, meetT.load(std::memory_order_relaxed), step(n, 720));
  Smoothing::ramp2(b.meetL, b.meetR, n, old, meetC);
  if (t.meet || !t.meetSends.empty() || meetSending.load(std::memory_order_relaxed)) meetLim.process(b.meetL, b.meetR, n);
  keepMax(pkMeet, std::max(Smoothing::peak(b.meetL, n), Smoothing::peak(b.meetR, n)));
  if (t.meet) {
    if (auto at = t.meet->beginWrite(n, 48000)) {
      for (int i = 0; i < n; ++i) {
        float* f = t.meet->frame(*at + i);
        f[0] = b.meetL[i];
        f[1] = b.meetR[i];
      }
      t.meet->endWrite(n);
    }
  }
  for (const auto& send : t.meetSends)
    if (send) send->push(b.meetL, b.meetR, n);
}

void Mixer::recentProgram(int count, float* out) const { progAna_.recent(count, out); }
