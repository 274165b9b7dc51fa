#include "Platform/Notify/Notify.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "Platform/Log/Log.h"

namespace Notify {

void post(const std::string& title, const std::string& body, std::function<void(bool)> done) {
  auto bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    Log::line("notify: no session bus, notice not shown: " + title);
    if (done) done(false);
    return;
  }
  auto call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                             "org.freedesktop.Notifications", "Notify");
  // The body is plain text from shows and meetings: the service may read markup in it, so the
  // characters that start markup are escaped.
  QString text = QString::fromStdString(body).toHtmlEscaped();
  call << QString("Varnlight Native") << 0u << QString() << QString::fromStdString(title) << text << QStringList() << QVariantMap()
       << -1;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done, title](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    QDBusPendingReply<uint> reply = *w;
    if (reply.isError()) Log::line("notify: notice not shown (" + reply.error().message().toStdString() + "): " + title);
    if (done) done(!reply.isError());
  });
}

}  // namespace Notify
