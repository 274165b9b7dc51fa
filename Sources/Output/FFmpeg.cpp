#include "Output/FFmpeg.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>

#include "Helpers/Files.h"
#include "Helpers/Text.h"
#include "Output/ChildProcess.h"

namespace FFmpeg {

bool executable(const std::string& file) {
  if (file.empty()) return false;
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

std::vector<std::string> candidatesFor(const std::optional<std::string>& env, const std::string& appDir,
                                       const std::string& home) {
  std::vector<std::string> out;
  if (env) out.push_back(*env);
  if (!appDir.empty()) out.push_back(appDir + "/ffmpeg");
  if (!home.empty()) out.push_back(home + "/.local/bin/ffmpeg");
  out.push_back("/usr/local/bin/ffmpeg");
  out.push_back("/usr/bin/ffmpeg");
  return out;
}

std::vector<std::string> candidates() {
  static const std::vector<std::string> list = [] {
    const char* env = std::getenv("VARNLIGHT_FFMPEG");
    std::string appDir;
    if (QCoreApplication::instance()) appDir = QCoreApplication::applicationDirPath().toStdString();
    return candidatesFor(env ? std::optional<std::string>(env) : std::nullopt, appDir, Files::home());
  }();
  return list;
}

std::optional<std::string> path() {
  static const std::optional<std::string> found = []() -> std::optional<std::string> {
    for (const auto& c : candidates())
      if (executable(c)) return c;
    return std::nullopt;
  }();
  return found;
}

static std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

std::optional<std::string> pathFor(const std::string& target, const std::vector<std::string>& list,
                                   const std::function<bool(const std::string&, const std::string&)>& has,
                                   const std::optional<std::string>& general) {
  if (lower(target).rfind("srt://", 0) != 0) return general;
  for (const auto& c : list)
    if (executable(c) && has(c, "srt")) return c;
  return general;
}

std::optional<std::string> pathFor(const std::string& target) {
  return pathFor(target, candidates(), [](const std::string& p, const std::string& proto) { return hasProtocol(p, proto); },
                 path());
}

std::set<std::string> probeProtocols(const std::string& program, double timeout) {
  std::set<std::string> words;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return words;
  ChildProcess::Spec spec;
  spec.program = program;
  spec.args = {program, "-hide_banner", "-protocols"};
  spec.fds = {{-1, 0}, {out[1], 1}};  // stdin and stderr from /dev/null
  auto pid = ChildProcess::spawn(spec);
  ::close(out[1]);
  if (!pid) {
    ::close(out[0]);
    return words;
  }
  std::string text;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  bool done = false;
  while (!done) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    int r = ::poll(&p, 1, int(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[4096];
    ssize_t n = ::read(out[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) done = true;
    else text.append(buf, size_t(n));
  }
  ::close(out[0]);
  if (!done) {
    // A program that never finishes its listing supports nothing we can rely on.
    ::kill(*pid, SIGKILL);
    ChildProcess::reap(*pid);
    return {};
  }
  ChildProcess::reap(*pid);
  text = Text::repairUtf8(text);
  std::string word;
  for (char c : text) {
    if (std::isspace((unsigned char)c)) {
      if (!word.empty()) words.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.insert(word);
  return words;
}

bool hasProtocol(const std::string& program, const std::string& protocol, double timeout) {
  static std::mutex m;
  static std::map<std::string, std::set<std::string>> cache;
  {
    std::lock_guard<std::mutex> hold(m);
    auto it = cache.find(program);
    if (it != cache.end()) return it->second.count(protocol) > 0;
  }
  auto words = probeProtocols(program, timeout);
  std::lock_guard<std::mutex> hold(m);
  auto& slot = cache[program];
  slot = std::move(words);
  return slot.count(protocol) > 0;
}

}  // namespace FFmpeg
