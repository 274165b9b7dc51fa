#pragma once
// The "Program audio" thread: runs while at least one user holds it ("output", "multitrack",
// "captions", "sdi"), drains the tap every 5 ms and hands each 1024-frame chunk to the
// registered sinks (held weakly). Silent chunks keep coming while the mixer is quiet.
//
// Threads: `acquire` and `release` on the main thread; one reader at a time: the last release
// joins the reader before a new one can start, so the one-reader tap never has two.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Platform/Dispatch/Worker.h"

class ProgramAudio {
 public:
  // The process's one; its reader ends with the other whole-run workers at quit.
  static ProgramAudio& shared();
  ProgramAudio() = default;
  ~ProgramAudio() { end(Worker::kForever); }
  ProgramAudio(const ProgramAudio&) = delete;
  ProgramAudio& operator=(const ProgramAudio&) = delete;

  void add(const std::shared_ptr<ProgramAudioSink>& sink);
  void remove(const ProgramAudioSink* sink);
  void acquire(const std::string& user);
  void release(const std::string& user);
  std::vector<std::shared_ptr<ProgramAudioSink>> current();
  // Stops the reader whoever holds it; true when it ended within `seconds`.
  bool end(double seconds);

  bool running() const { return running_.load(); }
  bool usingTap() const { return usingTap_.load(); }
  float peak() const { return peak_.load(); }

 private:
  void start();
  void loop(int64_t gen);

  std::mutex lock_;  // guards sinks_ and users_
  std::map<const ProgramAudioSink*, std::weak_ptr<ProgramAudioSink>> sinks_;
  std::set<std::string> users_;
  std::atomic<int64_t> gen_{0};
  std::atomic<bool> running_{false};
  std::atomic<bool> usingTap_{false};
  std::atomic<float> peak_{0};
  Worker reader_;  // main thread
};
