#pragma once
// Small fixtures shared by the tests.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Dispatch/Clock.h"

namespace TestSupport {
// A fresh private folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Installs a ManualClock for the test's lifetime.
class VirtualTime {
 public:
  VirtualTime() { Clock::use(&clock); }
  ~VirtualTime() { Clock::use(nullptr); }
  ManualClock clock;
};

// Collects Log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines() const;
  bool contains(const std::string& part) const;

 private:
  int token_;
  struct Shared;
  Shared* shared_;
};

// Runs the event loop until `done` is true or `seconds` pass; returns `done()`.
bool waitUntil(const std::function<bool()>& done, double seconds = 5.0);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// Path of a built program (VL_BIN), e.g. bin("varnlight").
std::string bin(const std::string& name);
}  // namespace TestSupport
