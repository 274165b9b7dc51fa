#include "Platform/Media/MediaClock.h"

double MediaClock::at(double host) const {
  std::lock_guard<std::mutex> g(m_);
  if (held_ || rate_ == 0) return media_;
  return media_ + rate_ * (host - host_);
}

double MediaClock::rate() const {
  std::lock_guard<std::mutex> g(m_);
  return rate_;
}

double MediaClock::hostAt(double media) const {
  std::lock_guard<std::mutex> g(m_);
  if (held_ || rate_ == 0) return 0;
  return host_ + (media - media_) / rate_;
}

void MediaClock::anchor(double media, double host, double rate) {
  std::lock_guard<std::mutex> g(m_);
  media_ = media;
  host_ = host;
  rate_ = rate;
}

void MediaClock::setRate(double rate, double host) {
  std::lock_guard<std::mutex> g(m_);
  if (!held_ && rate_ != 0) media_ += rate_ * (host - host_);
  host_ = host;
  rate_ = rate;
}

void MediaClock::hold() {
  std::lock_guard<std::mutex> g(m_);
  held_ = true;
}

void MediaClock::release(double host) {
  std::lock_guard<std::mutex> g(m_);
  if (!held_) return;
  held_ = false;
  host_ = host;
}

bool MediaClock::held() const {
  std::lock_guard<std::mutex> g(m_);
  return held_;
}
