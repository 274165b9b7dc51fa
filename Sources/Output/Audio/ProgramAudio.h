#pragma once
// The "Program audio" thread: runs while at least one user holds it ("output", "multitrack",
// "captions", "sdi"), drains the tap every 5 ms and hands each 1024-frame chunk to the
// registered sinks (held weakly). Silent chunks keep coming while the mixer is quiet.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"

class ProgramAudio {
 public:
  static ProgramAudio& shared();

  void add(const std::shared_ptr<ProgramAudioSink>& sink);
  void remove(const ProgramAudioSink* sink);
  void acquire(const std::string& user);
  void release(const std::string& user);
  std::vector<std::shared_ptr<ProgramAudioSink>> current();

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
};
