#pragma once
// Watches the stream relays every couple of seconds and lowers the encoder's bitrate in
// quarter steps when the upload falls behind (slow, reconnecting), down to a floor; after a
// long healthy stretch it raises it again in 15 % steps up to full quality. One shared
// instance; main thread.
#include <functional>
#include <string>
#include <vector>

#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"

class Output;

class Autopilot {
 public:
  struct Reading {
    RelayManager::Status status;
    double speed;  // multiple of real time; 0 or less counts as real time
    int reconnects;
  };

  static Autopilot& shared();
  // Checks every `every` seconds for the life of the process.
  void install(double every);
  void tick();

  // Full quality and the floor for a configured bitrate.
  static int full(int configured, bool cloud);
  static int floor(int full);

  int kbps = 0;    // the bitrate last chosen; 0 while not engaged
  int target = 0;  // full quality of this stream; 0 while not engaged
  int bad = 0, good = 0, reconn = 0;
  std::string note;
  // Replaces the relays' readings (the self-test's simulated upload).
  std::function<std::vector<Reading>()> readings;
  Output* output = nullptr;  // the program's output unless a test gives its own

  static constexpr int stepsDownAfter = 3, stepsUpAfter = 30;
  static constexpr double behind = 0.94;

 private:
  Output& out();
  std::vector<Reading> read();
  void disengage();
  Timer timer_;
};
