#include "Program/Shell/KitHooks.h"

#include <QApplication>
#include <QDir>

#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Engine/Engine.h"
#include "Helpers/Num.h"
#include "Kit/GfxLive.h"
#include "Kit/KitHost.h"
#include "Kit/SheetGallery.h"
#include "Kit/CardHost.h"
#include "Kit/GfxSheet.h"
#include "Kit/Toast.h"
#include "Kit/ToastCard.h"
#include "Kit/ShInput.h"
#include "Kit/KitGallery.h"
#include "Kit/Theme.h"
#include "Kit/Tooltips.h"
#include "Output/Output.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/MainWindow.h"
#include "Studio/Thumbs/ThumbView.h"

namespace {
QString rectText(const QRect& r) { return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Writes <prefix>-dark.png and <prefix>-light.png of `view`, then gives the window back its appearance.
void writeBoth(QWidget* window, QWidget* view, const QString& dir, const QString& prefix) {
  QDir().mkpath(dir);
  for (const char* name : {"dark", "light"}) {
    Theme::pin(window, name);
    // A sheet's blurred backdrop would still show the other appearance until its next refresh.
    for (auto* host : view->findChildren<CardHost*>()) host->refreshBackdrop();
    QImage picture = view->grab().toImage();
    QString path = QDir(dir).filePath(QString("%1-%2.png").arg(prefix, name));
    bool ok = picture.save(path, "PNG");
    Log::line(QString("kit-gallery: %1 %2x%3%4").arg(path).arg(picture.width()).arg(picture.height()).arg(ok ? "" : " (not written)").toStdString());
  }
  Theme::pin(window, "");
}

// Writes kit-dark.png and kit-light.png of the gallery, then gives the window back its appearance.
void writeGallery(const QString& dir) {
  auto* window = AppDelegate::shared().window.data();
  auto* gallery = window ? window->findChild<KitGallery*>() : nullptr;
  if (!gallery) return;
  writeBoth(window, gallery, dir, "kit");
  for (const auto& [name, w] : gallery->named())
    Log::line(QString("kit-gallery: rect %1 %2").arg(name, rectText(QRect(w->mapTo(gallery, QPoint()), w->size()))).toStdString());
  QPoint origin = gallery->mapToGlobal(QPoint());
  Log::line(QString("kit-gallery: content origin %1,%2").arg(origin.x()).arg(origin.y()).toStdString());
}

// Writes sheet-dark.png and sheet-light.png: the sample tool sheet over the gallery, its input
// focused, once its entrance has run.
void writeSheets(const QString& dir) {
  auto* window = AppDelegate::shared().window.data();
  QWidget* content = KitHost::content();
  if (!window || !content) return;
  QPointer<GfxSheet> sheet = SheetGallery::sample();
  sheet->present();
  // After the sheet has taken the keyboard on presenting; a live notice under its head.
  Dispatch::after(0.2, [sheet] {
    if (auto* input = sheet ? qobject_cast<ShInput*>(SheetGallery::part(sheet, "input")) : nullptr) input->field()->setFocus();
    if (sheet) Toast::show("You are live on 2 destinations", Toast::Kind::live);
  });
  Dispatch::after(1.0, [dir, sheet, window = QPointer<QWidget>(window), content = QPointer<QWidget>(content)] {
    if (!sheet || !window || !content) return;
    writeBoth(window, content, dir, "sheet");
    for (auto* card : content->findChildren<ToastCard*>()) {
      QWidget* dot = card->dot();
      Log::line(QString("kit-gallery: rect Sheet.toastDot %1").arg(rectText(QRect(dot->mapTo(content, QPoint()), dot->size()))).toStdString());
    }
    for (const char* name : {"Done", "Cancel", "chip", "live", "input"})
      if (QWidget* w = SheetGallery::part(sheet, name))
        Log::line(QString("kit-gallery: rect Sheet.%1 %2").arg(name, rectText(QRect(w->mapTo(content, QPoint()), w->size()))).toStdString());
    Log::line(QString("kit-gallery: rect Sheet.tile %1").arg(rectText(QRect(sheet->mapTo(content, sheet->tileRect().topLeft().toPoint()), QSize(int(sheet->tileRect().width()), int(sheet->tileRect().height()))))).toStdString());
    sheet->closeSheet();
  });
}
// What the kit asks of the running program: the main window, the stream state, the program
// picture of live monitors (a live thumbnail), and their tags kept up after every engine frame.
void fillProviders() {
  KitHost::mainWindowProvider() = [] { return static_cast<QWidget*>(AppDelegate::shared().window.data()); };
  GfxLive::streaming() = [] { return !Output::shared().relays().empty(); };
  GfxLive::monitorFactory() = []() -> QWidget* { return Engine::shared() ? new ThumbView(ThumbContent::program(), 12) : nullptr; };
  if (Engine* engine = Engine::shared()) engine->onFrame.push_back([] { GfxLive::presentAll(); });
}
}  // namespace

namespace KitHooks {
void content(MainWindow& window) {
  fillProviders();
  Theme::apply();
  window.setPalette(Theme::palette(Theme::isLight(&window)));
  // Without the gallery the studio view becomes the content a few steps later.
  if (!Args::has("--kit-gallery")) return;
  QWidget* content = new KitGallery;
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
    Dispatch::after(0.5, [folder] {
      writeGallery(folder);
      writeSheets(folder);
    });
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
