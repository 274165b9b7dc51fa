#include "Platform/Log/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace {
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::map<int, Log::Sink>& sinks() {
  static std::map<int, Log::Sink> s;
  return s;
}
int nextToken = 1;
}  // namespace

namespace Log {

void line(std::string_view text) {
  std::string out(text);
  std::lock_guard<std::mutex> hold(lock());
  for (auto& [token, sink] : sinks()) sink(out);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

int capture(Sink sink) {
  std::lock_guard<std::mutex> hold(lock());
  int token = nextToken++;
  sinks()[token] = std::move(sink);
  return token;
}

void stopCapture(int token) {
  std::lock_guard<std::mutex> hold(lock());
  sinks().erase(token);
}

void lineBuffered() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

}  // namespace Log
