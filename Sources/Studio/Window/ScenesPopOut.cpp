#include "Studio/Window/ScenesPopOut.h"

#include <QCloseEvent>
#include <QPointer>

#include "Kit/FlatView.h"
#include "Kit/Theme.h"
#include "Model/AppSettings.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Window/PopOutHost.h"
#include "Studio/Window/PopOutLayout.h"
#include "Studio/Window/StudioSnapshot.h"
#include "Studio/Window/StudioView.h"

namespace ScenesPopOut {
namespace {
constexpr const char* frameKey = "scenesWin";

// The window: closing it puts the card back into the studio view first.
class ScenesWindow : public QWidget {
 public:
  ScenesWindow() : QWidget(nullptr, Qt::Window) {
    setWindowTitle("Scenes");
    setMinimumSize(420, 300);
    host = new PopOutHost(this);
  }
  PopOutHost* host;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    host->setGeometry(rect());
  }
  void closeEvent(QCloseEvent* event) override;
};

QPointer<ScenesWindow>& open() {
  static QPointer<ScenesWindow> w;
  return w;
}

void ScenesWindow::closeEvent(QCloseEvent* event) {
  if (open() == this) {
    PopOutLayout::remember(this, frameKey);
    open() = nullptr;
    PopOutLayout::set("scenesOut", false);
    if (auto* studio = StudioView::shared()) {
      studio->scenes->setParent(studio);
      studio->scenes->stackUnder(studio->mixer);
      studio->scenesDetached = false;
      setPopped(false);
      studio->scenes->setVisible(studio->view == "studio");
      studio->layoutChildren();
    }
  }
  QWidget::closeEvent(event);
  deleteLater();
}
}  // namespace

QWidget* window() { return open().data(); }

void detach() {
  auto* studio = StudioView::shared();
  if (open() || !studio || !studio->window()) return;
  auto* w = new ScenesWindow;
  w->setPalette(Theme::palette(Theme::isLight(studio->window())));
  open() = w;
  PopOutLayout::place(w, frameKey, studio->window(), QSize(900, 420));
  studio->scenes->setParent(w->host);
  studio->scenes->setGeometry(w->host->rect());
  studio->scenesDetached = true;
  setPopped(true);
  studio->scenes->show();
  PopOutLayout::track(w, frameKey);
  PopOutLayout::set("scenesOut", true);
  studio->layoutChildren();
  w->show();
  w->raise();
  w->activateWindow();
}

void setPopped(bool popped) {
  auto* studio = StudioView::shared();
  if (!studio) return;
  if (studio->scenes) studio->scenes->setRadius(popped ? 0 : 16);
}

bool setSceneSize(const std::string& name) {
  if (name != "small" && name != "medium" && name != "large") return false;
  AppSettings::shared().set({"ui", "sceneSize"}, name);
  if (auto* studio = StudioView::shared()) studio->scenes->update();
  return true;
}

bool snapshot(const std::string& path) {
  auto* w = open().data();
  if (!w) return false;
  QImage picture = w->host->grab().toImage();
  return !picture.isNull() && StudioSnapshot::savePng(picture, path);
}
}  // namespace ScenesPopOut
