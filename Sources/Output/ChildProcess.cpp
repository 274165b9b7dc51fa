#include "Output/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

extern char** environ;

namespace ChildProcess {

int exitCode(int status) {
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
}

int reap(pid_t pid) {
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, 0);
    if (r == pid) return exitCode(status);
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
}

std::optional<pid_t> spawn(const Spec& spec) {
  // Child-side descriptors are first moved above the targets (0-3), so no dup2 is ever a no-op
  // that would leave close-on-exec set, and no source is overwritten by an earlier dup2.
  std::vector<int> moved;
  int devnull = -1;
  auto cleanup = [&] {
    for (int fd : moved) ::close(fd);
    if (devnull >= 0) ::close(devnull);
  };
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  for (auto [from, to] : spec.fds) {
    int src = from;
    if (src < 0) {
      if (devnull < 0) devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      src = devnull;
    }
    int high = ::fcntl(src, F_DUPFD_CLOEXEC, 10);
    if (high < 0) {
      posix_spawn_file_actions_destroy(&fa);
      cleanup();
      return std::nullopt;
    }
    moved.push_back(high);
    posix_spawn_file_actions_adddup2(&fa, high, to);
  }
  int maxTarget = 0;
  for (auto [from, to] : spec.fds) maxTarget = std::max(maxTarget, to);
  posix_spawn_file_actions_addclosefrom_np(&fa, maxTarget + 1);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (const auto& a : spec.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, spec.program.c_str(), &fa, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  cleanup();
  if (rc != 0) {
    errno = rc;  // callers report the reason as an error number
    return std::nullopt;
  }
  return pid;
}

class Watch {
 public:
  Watch(pid_t pid, std::function<void(int)> onExit) : pid_(pid), onExit_(std::move(onExit)) {
    int fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
      fd_ = fd;
      notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { fire(); });
    } else {
      // Kernels without pidfds: look every 50 ms.
      poll_ = std::make_unique<QTimer>();
      QObject::connect(poll_.get(), &QTimer::timeout, [this] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) fire(exitCode(status));
      });
      poll_->start(50);
    }
  }
  bool signal(int sig) {
    if (done_) return false;
    if (fd_ >= 0) return ::syscall(SYS_pidfd_send_signal, fd_, sig, nullptr, 0) == 0;
    // Without a pidfd: the child is not reaped yet (done_ is unset), so its pid is still its own.
    return ::kill(pid_, sig) == 0;
  }
  ~Watch() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  void fire(std::optional<int> code = std::nullopt) {
    if (done_) return;
    done_ = true;
    if (notifier_) notifier_->setEnabled(false);
    if (poll_) poll_->stop();
    int c = code ? *code : reap(pid_);
    auto fn = std::move(onExit_);
    if (fn) fn(c);  // may drop this watch
  }
  pid_t pid_;
  int fd_ = -1;
  bool done_ = false;
  std::function<void(int)> onExit_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> poll_;
};

std::shared_ptr<Watch> watch(pid_t pid, std::function<void(int)> onExit) {
  return std::make_shared<Watch>(pid, std::move(onExit));
}

bool signal(Watch& watch, int sig) { return watch.signal(sig); }

}  // namespace ChildProcess
