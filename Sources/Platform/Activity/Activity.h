#pragma once
// An activity that keeps the session from going idle (no screen blanking, no idle sleep) while it
// is held: a logind "idle" inhibitor lock, taken over the system bus. The lock is a file
// descriptor that logind watches; closing it (ending the activity, or the process ending)
// releases the inhibition. The bus call is asynchronous, so beginning never blocks the caller.
#include <memory>
#include <string>

class Activity {
 public:
  // Begins an activity for the reason shown by the system's inhibitor list. Without a system
  // bus or logind it logs one line and holds nothing.
  static std::shared_ptr<Activity> begin(const std::string& why);
  ~Activity();
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  void end();
  // Whether logind granted the lock (false until its answer arrives).
  bool held() const;
  const std::string& why() const { return why_; }

  struct State;

 private:
  explicit Activity(std::string why);
  std::string why_;
  std::shared_ptr<State> state_;
};
