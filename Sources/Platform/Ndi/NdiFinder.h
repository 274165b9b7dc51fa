#pragma once
// The one background finder that keeps the list of NDI sources on the network, and discovery
// over it. The finder starts once per process (on the first discovery or the first NDI
// source) and runs until the process ends; a new `run` (new extra addresses) supersedes the
// running thread, which releases its finder instance when it ends.
//
// Threads: every method may be called from any thread; the fields are behind `lock_`.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiLib.h"

namespace Ndi {

struct Found {
  std::string name;
  std::string url;
  bool operator==(const Found&) const = default;
};

class Finder {
 public:
  // The shared finder over the process-wide runtime (never destroyed: its threads may still
  // be ending at exit).
  static Finder& shared();
  explicit Finder(const Lib* lib) : lib_(lib) {}
  Finder(const Finder&) = delete;
  Finder& operator=(const Finder&) = delete;
  ~Finder();

  // The extra addresses (comma-separated hosts) the next finder thread queries; the start-up
  // wiring hands them over from the settings on the main thread.
  void setExtraIps(std::string ips);

  // Starts the finder the first time; later calls do nothing.
  void start();
  // Starts a new finder thread; the previous one ends after its current wait.
  void run();
  // Restarts with fresh extra addresses: the age starts again from 0.
  void restart();
  // The listed source whose name equals `name` ignoring case; none for an empty name.
  std::optional<Found> find(const std::string& name) const;
  // Seconds since the finder was (re)started; 0 before.
  double age() const;
  std::vector<Found> list() const;
  // Finder threads still running (superseded ones included).
  int threads() const;

  // Blocks up to `timeout` seconds less the finder's age, then returns the list sorted by
  // name in natural order ("Cam 2" before "Cam 10"). Empty at once without the runtime.
  std::vector<Found> discover(double timeout);
  // The same on a worker thread; `done` runs on the main queue with the result.
  void discoverAsync(double timeout, std::function<void(std::vector<Found>)> done);

  static void sortByName(std::vector<Found>& list);
  static int compareNames(const std::string& a, const std::string& b);

 private:
  void loop(uint64_t generation, std::string extra);
  const Lib* lib_;
  mutable std::mutex lock_;
  std::vector<Found> list_;
  double began_ = 0;
  uint64_t gen_ = 0;
  std::string extraIps_;
  int threads_ = 0;
  bool closing_ = false;
};

}  // namespace Ndi
