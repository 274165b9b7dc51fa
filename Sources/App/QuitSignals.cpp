#include "App/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace {
int pipeFds[2] = {-1, -1};

void handler(int sig) {
  unsigned char b = static_cast<unsigned char>(sig);
  ssize_t n = ::write(pipeFds[1], &b, 1);
  (void)n;
}
}  // namespace

namespace QuitSignals {

void install(std::function<void(int)> onSignal) {
  if (pipeFds[0] >= 0) return;
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal] {
    unsigned char b = 0;
    while (::read(pipeFds[0], &b, 1) == 1) onSignal(b);
  });
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace QuitSignals
