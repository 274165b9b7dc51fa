#include "App/RunLog.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <ctime>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "Helpers/Dictionary.h"
#include "Helpers/Files.h"
#include "Helpers/TimeText.h"
#include "Model/DataRoot.h"
#include "Model/JSONSafe.h"
#include "Platform/Log/Log.h"

namespace {
constexpr off_t kTrimAbove = 2097152;
constexpr size_t kKeep = 1048576;

double nowMs() { return TimeText::now() * 1000.0; }
}  // namespace

RunLog& RunLog::shared() {
  static RunLog log(DataRoot::dir());
  return log;
}

RunLog::RunLog(std::string folder)
    : state_(Files::join(folder, "run-state.json")), file_(Files::join(folder, "runs.log")) {}

std::string RunLog::version() { return VL_VERSION; }

std::string RunLog::machineLine() {
  struct utsname u {};
  ::uname(&u);
  std::string cpu;
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("model name", 0) == 0) {
      auto colon = line.find(':');
      if (colon != std::string::npos) cpu = line.substr(colon + 2);
      break;
    }
  }
  long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGE_SIZE);
  double gib = static_cast<double>(pages) * static_cast<double>(size) / 1073741824.0;
  return "machine linux " + std::string(u.machine) + " | " + cpu + " x" + std::to_string(std::thread::hardware_concurrency()) +
         " | " + std::to_string(static_cast<long>(std::round(gib))) + " GB";
}

void RunLog::writeState() { JSONSafe::write(cur_, state_, {}, false); }

void RunLog::start() {
  std::string v = version();
  if (auto prev = Files::read(state_)) {
    try {
      auto old = nlohmann::json::parse(*prev);
      if (old.is_object() && !Dictionary::boolean(old, "clean", false)) {
        std::string step = Dictionary::str(old, "step", "");
        std::string line = "previous run (" + Dictionary::str(old, "version", "?") + ", started " +
                           TimeText::iso(Dictionary::num(old, "startedAt", 0) / 1000.0) +
                           ") ended without quitting: force-quit, killed or crashed. Last sign of life " +
                           TimeText::iso(Dictionary::num(old, "lastAlive", 0) / 1000.0);
        if (!step.empty()) line += ", during \"" + step + "\"";
        note(line);
      }
    } catch (...) {
    }
  }
  cur_ = {{"pid", static_cast<int64_t>(::getpid())}, {"version", v},      {"startedAt", nowMs()},
          {"lastAlive", nowMs()},                   {"clean", false},    {"step", ""}};
  writeState();
  note("start " + v + " pid " + std::to_string(::getpid()));
  note(machineLine());
  beat_.repeat(15.0, [this] {
    cur_["lastAlive"] = nowMs();
    writeState();
  });
}

void RunLog::note(const std::string& text) {
  std::string line = TimeText::iso(TimeText::now()) + " " + text + "\n";
  // A link planted in place of the log is never followed: the line is dropped instead.
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    // Only a missing log is created; a log we cannot open is left as it is.
    if (errno == ENOENT && Files::exists(Files::folderOf(file_))) Files::writeAtomic(file_, line, {.owner = false, .makeFolder = false});
    return;
  }
  ssize_t n = ::write(fd, line.data(), line.size());
  (void)n;
  off_t length = ::lseek(fd, 0, SEEK_END);
  ::close(fd);
  if (length > kTrimAbove) {
    if (auto all = Files::read(file_, 64u << 20); all && all->size() > kKeep)
      Files::writeAtomic(file_, std::string_view(*all).substr(all->size() - kKeep), {.owner = false, .makeFolder = false});
  }
}

void RunLog::step(const std::string& text) {
  cur_["step"] = text;
  cur_["lastAlive"] = nowMs();
  writeState();
}

void RunLog::done(const std::string& reason) {
  beat_.stop();
  cur_["clean"] = true;
  cur_["step"] = "";
  writeState();
  note(reason + " (clean)");
}

namespace LaunchClock {

double start() {
  static const double value = [] {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the boot-time
    // clock says how long ago that was.
    std::ifstream statFile("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    timespec boot{};
    if (close != std::string::npos && ::clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
      std::istringstream rest(all.substr(close + 2));
      std::string field;
      for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i != 22) continue;
        double started = std::stod(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) / 1e9;
        return TimeText::now() - (sinceBoot - started);
      }
    }
    return TimeText::now();
  }();
  return value;
}

void mark(const std::string& name) {
  double elapsed = TimeText::now() - start();
  if (elapsed >= 30.0) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", TimeText::now() - start());
  std::string line = "launch: " + name + " at " + buf;
  Log::line(line);
  RunLog::shared().note(line);
}

}  // namespace LaunchClock
