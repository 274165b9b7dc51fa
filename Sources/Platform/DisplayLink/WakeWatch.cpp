#include "Platform/DisplayLink/WakeWatch.h"

#include <QDBusConnection>
#include <QObject>
#include <vector>

#include "Platform/Log/Log.h"

namespace {
std::vector<std::function<void()>>& handlers() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

// Receives the logind signals; QDBus connects signals to slots by signature only.
class WakeListener : public QObject {
  Q_OBJECT
 public:
  WakeListener() {
    auto bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
      Log::line("display link: no system bus, wake from sleep is not followed");
      return;
    }
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                SLOT(prepareForSleep(bool)));
    bus.connect("org.freedesktop.login1", "/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session", "Unlock", this,
                SLOT(unlocked()));
  }

 public slots:
  void prepareForSleep(bool sleeping) {
    if (!sleeping) WakeWatch::report();
  }
  void unlocked() { WakeWatch::report(); }
};

namespace WakeWatch {

void onWake(std::function<void()> handler) {
  static WakeListener* listener = new WakeListener;  // lives until exit, like the handlers
  (void)listener;
  handlers().push_back(std::move(handler));
}

void report() {
  auto list = handlers();  // a handler may add another
  for (auto& h : list) h();
}

}  // namespace WakeWatch

#include "WakeWatch.moc"
