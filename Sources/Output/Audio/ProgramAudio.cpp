#include "Output/Audio/ProgramAudio.h"

#include <chrono>
#include <thread>

#include "Output/Audio/AudioChunker.h"
#include "Output/Audio/ProgramAudioTap.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Workers.h"

ProgramAudio& ProgramAudio::shared() {
  // Never destroyed (a late sink may still call `remove`); its reader ends at quit.
  static ProgramAudio* instance = [] {
    auto* p = new ProgramAudio();
    Workers::atEnd("program audio", [p](double seconds) { return p->end(seconds); });
    return p;
  }();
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
  // Joined here, after its current pass (5 ms and the sinks' hand-offs): a start that follows
  // at once must not find it still draining the one-reader tap.
  end(Worker::kForever);
}

bool ProgramAudio::end(double seconds) {
  if (running_.exchange(false)) {
    ++gen_;
    ProgramAudioTap::shared().enabled = false;
    usingTap_ = false;
  }
  if (!reader_.wait(seconds)) return false;
  usingTap_ = false;  // its last pass may have said otherwise
  return true;
}

void ProgramAudio::start() {
  if (running_.exchange(true)) return;
  reader_.join();  // one a bounded end gave up on
  int64_t gen = ++gen_;
  auto& tap = ProgramAudioTap::shared();
  tap.reset();  // audio left from an earlier run is not this run's
  tap.enabled = true;
  reader_ = Worker("Program audio", [this, gen] { loop(gen); });
}

void ProgramAudio::loop(int64_t gen) {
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
