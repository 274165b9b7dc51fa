#include "Output/SystemBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>
#include <memory>

namespace SystemBus {
void notify(const std::string& title, const std::string& body) {
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  auto msg = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                            "org.freedesktop.Notifications", "Notify");
  msg << QString("Varnlight Native") << uint(0) << QString() << QString::fromStdString(title)
      << QString::fromStdString(body) << QStringList() << QVariantMap() << int(-1);
  bus.asyncCall(msg);
}

namespace {
// The inhibitor lasts as long as logind's descriptor stays open.
std::shared_ptr<QDBusUnixFileDescriptor>& held() {
  static std::shared_ptr<QDBusUnixFileDescriptor> fd;
  return fd;
}
int& generation() {
  static int g = 0;
  return g;
}
}  // namespace

void keepAwake(bool on, const std::string& why) {
  int gen = ++generation();
  if (!on) {
    held().reset();
    return;
  }
  auto bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  auto msg = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                            "org.freedesktop.login1.Manager", "Inhibit");
  msg << QString("idle:sleep") << QString("Varnlight Native") << QString::fromStdString(why) << QString("block");
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, gen] {
    QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
    if (!reply.isError() && gen == generation()) held() = std::make_shared<QDBusUnixFileDescriptor>(reply.value());
    watcher->deleteLater();
  });
}
}  // namespace SystemBus
