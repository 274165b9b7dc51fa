#include "Kit/SheetWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "Kit/Theme.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"

SheetWindow::SheetWindow(QWidget* content, QSize size, const QString& title, const QString& save)
    : QWidget(nullptr, Qt::Window), autosave(save) {
  setObjectName("SheetWindow");
  setWindowTitle(title);
  setMinimumSize(760, 520);
  Theme::pin(this, Theme::wantsLight() ? "light" : "dark");
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Theme::s1().in(Theme::isLight(this)));
  setPalette(pal);
  setAutoFillBackground(true);
  content->setParent(this);
  content->show();
  restoreFrame(size);
}

QRect SheetWindow::onScreen(QRect frame, const std::vector<QRect>& screens) {
  if (screens.empty()) return frame;
  const QRect* best = &screens.front();
  int most = -1;
  for (const QRect& s : screens) {
    QRect common = s.intersected(frame);
    int area = common.isEmpty() ? 0 : common.width() * common.height();
    if (area > most) most = area, best = &s;
  }
  QRect r = frame;
  r.setWidth(std::min(r.width(), best->width()));
  r.setHeight(std::min(r.height(), best->height()));
  r.moveLeft(std::clamp(r.left(), best->left(), best->right() + 1 - r.width()));
  r.moveTop(std::clamp(r.top(), best->top(), best->bottom() + 1 - r.height()));
  return r;
}

void SheetWindow::restoreFrame(QSize want) {
  resize(want.expandedTo(minimumSize()));
  std::vector<QRect> screens;
  for (QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
  json f = DataRoot::isTest() || autosave.isEmpty() ? json() : AppSettings::shared().value({"windowFrame", autosave.toStdString()});
  if (f.is_array() && f.size() == 4 && std::all_of(f.begin(), f.end(), [](const json& v) { return v.is_number(); })) {
    QRect r(int(f[0].get<double>()), int(f[1].get<double>()), int(f[2].get<double>()), int(f[3].get<double>()));
    if (r.width() >= minimumWidth() && r.height() >= minimumHeight() && std::abs(r.x()) < 100000 && std::abs(r.y()) < 100000 &&
        r.width() < 100000 && r.height() < 100000) {
      setGeometry(onScreen(r, screens));
      return;
    }
  }
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(), size());
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
}

void SheetWindow::saveFrame() {
  if (DataRoot::isTest() || autosave.isEmpty()) return;
  QRect r = geometry();
  AppSettings::shared().set({"windowFrame", autosave.toStdString()}, json::array({r.x(), r.y(), r.width(), r.height()}));
}

void SheetWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (auto* kid : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!kid->isWindow()) kid->setGeometry(rect());
}

void SheetWindow::closeEvent(QCloseEvent* event) {
  saveFrame();
  if (auto fn = std::move(willClose)) fn();
  QWidget::closeEvent(event);
}
