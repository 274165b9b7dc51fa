#include "Output/Audio/ProgramAudio.h"

#include <chrono>
#include <pthread.h>
#include <thread>

#include "Output/Audio/AudioChunker.h"
#include "Output/Audio/ProgramAudioTap.h"
#include "Platform/Dispatch/Clock.h"

ProgramAudio& ProgramAudio::shared() {
  static ProgramAudio* instance = new ProgramAudio();  // lives to the end: its thread may outlast main
  return *instance;
}

void ProgramAudio::add(const std::shared_ptr<ProgramAudioSink>& sink) {
  std::lock_guard<std::mutex> hold(lock_);
  sinks_[sink.get()] = sink;
}

void ProgramAudio::remove(const ProgramAudioSink* sink) {
  std::lock_guard<std::mutex> hold(lock_);
  sinks_.erase(sink);
}

std::vector<std::shared_ptr<ProgramAudioSink>> ProgramAudio::current() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::shared_ptr<ProgramAudioSink>> out;
  for (auto& [k, w] : sinks_)
    if (auto s = w.lock()) out.push_back(s);
  return out;
}

void ProgramAudio::acquire(const std::string& user) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    users_.insert(user);
  }
  start();
}

void ProgramAudio::release(const std::string& user) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    users_.erase(user);
    if (!users_.empty()) return;
  }
  if (!running_.exchange(false)) return;
  ++gen_;
  ProgramAudioTap::shared().enabled = false;
  usingTap_ = false;
}

void ProgramAudio::start() {
  if (running_.exchange(true)) return;
  int64_t gen = ++gen_;
  auto& tap = ProgramAudioTap::shared();
  tap.reset();  // audio left from an earlier run is not this run's
  tap.enabled = true;
  std::thread([this, gen] { loop(gen); }).detach();
}

void ProgramAudio::loop(int64_t gen) {
  pthread_setname_np(pthread_self(), "Program audio");
  AudioChunker chunker(ProgramAudioTap::shared(), Clock::shared().now(), [this](const AudioChunk& c) {
    for (auto& sink : current()) sink->programAudio(c);
  });
  while (running_.load() && gen_.load() == gen) {
    chunker.pass(Clock::shared().now());
    usingTap_ = chunker.usingTap();
    peak_ = chunker.peak();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
