#include "Program/Shell/KitHooks.h"

#include <QApplication>
#include <QDir>

#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Kit/KitGallery.h"
#include "Kit/KitHost.h"
#include "Kit/Theme.h"
#include "Kit/Tooltips.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/MainWindow.h"

namespace {
QString rectText(const QRect& r) { return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Writes kit-dark.png and kit-light.png of the gallery, then gives the window back its appearance.
void writeGallery(const QString& dir) {
  auto* window = AppDelegate::shared().window.data();
  auto* gallery = window ? window->findChild<KitGallery*>() : nullptr;
  if (!gallery) return;
  QDir().mkpath(dir);
  for (const char* name : {"dark", "light"}) {
    Theme::pin(window, name);
    QImage picture = gallery->grab().toImage();
    QString path = QDir(dir).filePath(QString("kit-%1.png").arg(name));
    bool ok = picture.save(path, "PNG");
    Log::line(QString("kit-gallery: %1 %2x%3%4").arg(path).arg(picture.width()).arg(picture.height()).arg(ok ? "" : " (not written)").toStdString());
  }
  Theme::pin(window, "");
  for (const auto& [name, w] : gallery->named())
    Log::line(QString("kit-gallery: rect %1 %2").arg(name, rectText(QRect(w->mapTo(gallery, QPoint()), w->size()))).toStdString());
  QPoint origin = gallery->mapToGlobal(QPoint());
  Log::line(QString("kit-gallery: content origin %1,%2").arg(origin.x()).arg(origin.y()).toStdString());
}
}  // namespace

namespace KitHooks {
void content(MainWindow& window) {
  Theme::apply();
  window.setPalette(Theme::palette(Theme::isLight(&window)));
  QWidget* content = Args::has("--kit-gallery") ? static_cast<QWidget*>(new KitGallery) : new FlatView(Theme::bg());
  window.setCentralWidget(content);
  window.setProperty("vlContent", QVariant::fromValue<QObject*>(content));
  KitHost::mainWindowProvider() = [] { return static_cast<QWidget*>(AppDelegate::shared().window.data()); };
  KitHost::provider().focusBack = [kept = QPointer<QWidget>(content)] {
    if (kept) kept->setFocus();
  };
}

void launch() {
  const auto& args = Args::all();
  if (auto dir = LaunchSwitches::value(args, "--kit-gallery")) {
    QString folder = QString::fromStdString(*dir);
    Dispatch::after(0.5, [folder] { writeGallery(folder); });
  }
  if (auto pair = LaunchSwitches::pair(args, "--theme-at")) {
    if (auto at = LaunchSwitches::delay(pair->first)) {
      Dispatch::after(*at, [word = pair->second] {
        Theme::setOverride(word);
        Theme::apply();
        auto* window = AppDelegate::shared().window.data();
        Log::line("theme: " + word + " app=" + Theme::appAppearance() + " window=" + Theme::windowAppearance(window));
      });
    }
  }
  if (auto pair = LaunchSwitches::pair(args, "--tip-at")) {
    if (auto at = LaunchSwitches::delay(pair->first)) {
      QStringList xy = QString::fromStdString(pair->second).split(',', Qt::SkipEmptyParts);
      std::optional<double> x, y;
      if (xy.size() == 2) x = Num::parseWithin(xy[0].trimmed().toStdString(), -1e5, 1e5), y = Num::parseWithin(xy[1].trimmed().toStdString(), -1e5, 1e5);
      if (x && y)
        Dispatch::after(*at, [px = int(*x), py = int(*y)] {
          QWidget* window = AppDelegate::shared().window.data();
          if (!window || !window->isVisible()) {
            for (auto* top : QApplication::topLevelWidgets())
              if (top->isVisible()) { window = top; break; }
          }
          Tooltips::tipAt(window, QPoint(px, py));
        });
    }
  }
}
}  // namespace KitHooks
