#pragma once
// The one background finder that keeps the list of NDI sources on the network, and discovery
// over it. The finder starts once per process (on the first discovery or the first NDI
// source) and runs until `end` (the quit, for the shared one); a new `run` (new extra
// addresses) supersedes the running thread, which releases its finder instance when it ends.
//
// Threads: every method may be called from any thread; the fields are behind `lock_`, the
// workers behind `workersLock_`. Every thread it starts is one of its workers, joined by `end`.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Dispatch/Worker.h"
#include "Platform/Ndi/NdiLib.h"

namespace Ndi {

struct Found {
  std::string name;
  std::string url;
  bool operator==(const Found&) const = default;
};

class Finder {
 public:
  // The shared finder over the process-wide runtime; its threads end with the other whole-run
  // workers (never destroyed, so a late caller still finds it).
  static Finder& shared();
  explicit Finder(const Lib* lib) : lib_(lib) {}
  Finder(const Finder&) = delete;
  Finder& operator=(const Finder&) = delete;
  // Ends every thread (waiting as long as that takes).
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
  // Threads still running (superseded finder threads and async discoveries included).
  int threads() const;
  // Ends the finder for good: the finder thread leaves after its current wait, a discovery
  // answers at once with what is listed. True when every thread ended within `seconds`.
  bool end(double seconds);

  // Blocks up to `timeout` seconds less the finder's age, then returns the list sorted by
  // name in natural order ("Cam 2" before "Cam 10"). Empty at once without the runtime.
  std::vector<Found> discover(double timeout);
  // The same on a worker thread; `done` runs on the main queue with the result.
  void discoverAsync(double timeout, std::function<void(std::vector<Found>)> done);

  static void sortByName(std::vector<Found>& list);
  static int compareNames(const std::string& a, const std::string& b);

 private:
  void loop(uint64_t generation, std::string extra);
  // Starts a worker unless the finder has ended; joins the ones that ended.
  bool spawn(const char* name, std::function<void()>&& body);
  const Lib* lib_;
  mutable std::mutex lock_;
  std::condition_variable closed_;  // wakes a discovery's wait when the finder ends
  std::vector<Found> list_;
  double began_ = 0;
  uint64_t gen_ = 0;
  std::string extraIps_;
  bool closing_ = false;
  mutable std::mutex workersLock_;
  std::vector<Worker> workers_;
};

}  // namespace Ndi
