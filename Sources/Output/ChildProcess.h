#pragma once
// Starting child programs with exactly the descriptors we mean to give them, a clean signal
// mask and default signal actions (SIGPIPE included, though this process ignores it), and
// watching their end through a pidfd on the main loop.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ChildProcess {
struct Spec {
  std::string program;
  std::vector<std::string> args;  // args[0] is the program
  // (parent descriptor, child descriptor); a parent descriptor of -1 gives /dev/null. Every
  // other descriptor is closed in the child.
  std::vector<std::pair<int, int>> fds;
};
// The child's pid, or nothing when it could not be started (errno then says why).
std::optional<pid_t> spawn(const Spec& spec);
// Waits for the child and returns its exit code: the exit status (0-255), or minus the signal
// number when a signal ended it; -1 when it cannot be waited for.
int reap(pid_t pid);
// Decodes a waitpid status the same way.
int exitCode(int status);

// Calls `onExit` on the main thread once the child has ended (reaped with `reap`). Watching
// stops when the returned handle is dropped.
class Watch;
std::shared_ptr<Watch> watch(pid_t pid, std::function<void(int code)> onExit);
// Sends a signal to the watched child while it has not been reaped: through its pidfd, so a
// reused pid never gets it. False when the child has ended or cannot be signalled.
bool signal(Watch& watch, int sig);
}  // namespace ChildProcess
