#include "Platform/Activity/Activity.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>

#include "Platform/Log/Log.h"

// Shared with the pending bus call, which may answer after the activity ended.
struct Activity::State {
  int fd = -1;
  bool ended = false;
};

Activity::Activity(std::string why) : why_(std::move(why)), state_(std::make_shared<State>()) {}

Activity::~Activity() { end(); }

std::shared_ptr<Activity> Activity::begin(const std::string& why) {
  std::shared_ptr<Activity> activity(new Activity(why));
  auto bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    Log::line("activity: no system bus, the session may go idle during the show");
    return activity;
  }
  auto call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                             "Inhibit");
  call << QString("idle") << QString("Varnlight Native") << QString::fromStdString(why) << QString("block");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [state = activity->state_](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
    if (reply.isError()) {
      Log::line("activity: idle inhibitor refused (" + reply.error().message().toStdString() + ")");
      return;
    }
    if (state->ended) return;  // the descriptor closes with the reply
    // Close-on-exec: a child process (ffmpeg) must not keep the session awake after we end.
    int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd >= 0) state->fd = fd;
  });
  return activity;
}

void Activity::end() {
  state_->ended = true;
  if (state_->fd >= 0) ::close(state_->fd);
  state_->fd = -1;
}

bool Activity::held() const { return state_->fd >= 0; }
