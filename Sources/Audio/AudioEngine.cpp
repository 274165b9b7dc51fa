// The mixer's creation and its hand-over to the render thread.
#include "Audio/AudioEngine.h"

#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Clock.h"

AudioEngine& AudioEngine::shared() {
  static AudioEngine* engine = [] {
    auto* e = new AudioEngine;  // lives to the end of the process
    AudioFeed::onAppeared().push_back([e](const std::shared_ptr<AudioFeed>& feed) { e->feedAppeared(feed); });
    return e;
  }();
  return *engine;
}

AudioEngine::AudioEngine() {
  log = Args::has("--audio-log");
  mixer.limOn = limiter;
  applyMonitorGains(0.04f);
  if (AppSettings::shared().value({"production", "muted"}) == json(true)) {
    streamMuted = true;
    mixer.muteT = 0;
  }
}

AudioEngine::~AudioEngine() {
  // Only test instances end: the render thread must be gone before the tables are.
  stopOutput();
}

double AudioEngine::now() const { return Clock::shared().now(); }

void AudioEngine::notify() {
  auto observers = onChange;  // an observer may add observers
  for (auto& fn : observers)
    if (fn) fn();
}

void AudioEngine::publishTable() {
  applySleep(false);
  auto t = std::make_shared<MixTable>();
  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list) {
      auto stem = stems_.find(c->id);
      t->channels.push_back({c->core, stem == stems_.end() ? nullptr : stem->second});
    }
  for (auto& [id, talk] : talks_) t->talks.push_back({talk.core, talk.to});
  t->guests = guestReturns_;
  t->meet = meetFeed_;
  t->program = program_;
  mixer.publish(std::move(t));
  dropRetired();
}

void AudioEngine::dropRetired() { mixer.dropRetired(running); }

void AudioEngine::setProgramSink(std::shared_ptr<ProgramSink> sink) {
  program_ = std::move(sink);
  publishTable();
}

void AudioEngine::setStem(const std::string& channelId, std::shared_ptr<AudioSink> stem) {
  // The old tap stays alive in the retired table until the render thread has moved past it.
  if (stem) stems_[channelId] = std::move(stem);
  else stems_.erase(channelId);
  publishTable();
}

void AudioEngine::setGuestReturns(std::vector<MixTable::GuestReturn> returns) {
  guestReturns_ = std::move(returns);
  publishTable();
}
