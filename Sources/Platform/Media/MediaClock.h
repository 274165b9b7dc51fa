#pragma once
// The play position of a media file as a line on the host clock: an anchor (host time, media
// time) and a rate. Written on the main thread, read by the decode and sound threads, so every
// field is behind the lock.
#include <mutex>

class MediaClock {
 public:
  // Media time at host time `host`.
  double at(double host) const;
  double rate() const;
  // Host time at which the clock reaches media time `media`; 0 while it stands still.
  double hostAt(double media) const;
  // Runs (or stops, rate 0) from media time `media` at host time `host`.
  void anchor(double media, double host, double rate);
  // Keeps the position at `host`, changes only the rate.
  void setRate(double rate, double host);
  // A held clock stands still at its anchor (a seek is decoding towards it); `release`
  // re-anchors it at `host` so play resumes from the seek target.
  void hold();
  void release(double host);
  bool held() const;

 private:
  mutable std::mutex m_;
  double host_ = 0;
  double media_ = 0;
  double rate_ = 0;
  bool held_ = false;
};
