#pragma once
// The multitrack recorder: while the program or ISO recorder records and "Multitrack audio" is
// on, every mixer channel's own sound (before its fader) and the program mix go to their own
// M4A files; at the end they are combined into one time-aligned movie beside them. One shared
// instance; main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Dispatch/Dispatch.h"

class MultitrackSession;

class Multitrack {
 public:
  static Multitrack& shared();
  // Takes the place of the "multitrack" setting when set (the self-test sets it).
  static inline std::optional<bool> wantedOverride;

  // Starts the once-a-second follower. Once.
  void install();
  // Starts or stops recording to match the recorders and the setting.
  void follow();
  // Into `into`, or a new dated folder in the recordings folder. Nothing while recording.
  void start(std::optional<std::string> into = std::nullopt);
  void stop();

  bool on() const { return current_ != nullptr; }
  // The folder of the current or last recording.
  const std::string& dir() const { return dir_; }
  std::vector<std::string> titles() const;
  std::vector<std::function<void()>> onChange;

 private:
  Multitrack();
  void changed();
  std::unique_ptr<SerialQueue> q_;  // "multitrack.write": every track file is written here
  std::shared_ptr<MultitrackSession> current_;
  std::string dir_;
  Timer timer_;
};
