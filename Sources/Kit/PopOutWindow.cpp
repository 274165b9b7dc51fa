#include "Kit/PopOutWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "Helpers/Num.h"
#include "Kit/FlatView.h"
#include "Kit/Theme.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
const KeyPath kFrameKey{"windowFrame", "VarnlightPaneWindow"};

std::optional<QRect> savedFrame() {
  json f = AppSettings::shared().value(kFrameKey);
  if (!f.is_array() || f.size() != 4) return std::nullopt;
  int v[4];
  for (size_t i = 0; i < 4; ++i) {
    auto n = f[i].is_number() ? Num::within(f[i].get<double>(), -100000, 100000) : std::nullopt;
    if (!n) return std::nullopt;
    v[i] = int(*n);
  }
  return QRect(v[0], v[1], v[2], v[3]);
}
}  // namespace

std::vector<PopOutWindow*>& PopOutWindow::open() {
  static std::vector<PopOutWindow*> list;
  return list;
}

PopOutWindow::PopOutWindow(QWidget* view, QSize size, int inset, std::function<void()> onClosed) : view_(view), inset_(inset), onClosed_(std::move(onClosed)) {
  size = size.expandedTo(QSize(1, 1));
  auto* window = new QWidget(nullptr, Qt::Window);
  window_ = window;
  window->setWindowTitle("Varnlight QEL");
  window->setMinimumSize(420, 320);
  Theme::pin(window, Theme::wantsLight() ? "light" : "dark");  // the look it was made in stays
  window->setPalette(Theme::palette(Theme::isLight(window)));
  content_ = new FlatView(Theme::s1(), 0, window);
  content_->setGeometry(0, 0, size.width(), size.height());
  view->setParent(content_);
  view->setGeometry(QRect(QPoint(), size).adjusted(inset, inset, -inset, -inset));
  view->show();
  window->resize(size);
  window->installEventFilter(this);
  if (auto frame = DataRoot::isTest() ? std::nullopt : savedFrame()) {
    std::vector<QRect> screens;
    for (QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
    window->move(onScreen(QRect(frame->topLeft(), size), screens).topLeft());
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(), size);
    r.moveCenter(s->availableGeometry().center());
    window->move(r.topLeft());
  }
  window->show();
  window->raise();
  window->activateWindow();
}

PopOutWindow::~PopOutWindow() { delete window_.data(); }

QRect PopOutWindow::onScreen(const QRect& frame, const std::vector<QRect>& screens) {
  if (screens.empty()) return frame;
  // The title bar is the top 28 points: it must lie on a screen, whole in height and 100 points wide at least.
  QRect bar(frame.x(), frame.y(), frame.width(), 28);
  for (const QRect& s : screens) {
    QRect seen = s.intersected(bar);
    if (seen.height() == bar.height() && seen.width() >= std::min(100, frame.width())) return frame;
  }
  auto distance = [&](const QRect& s) {
    QPoint c = s.center() - frame.center();
    return double(c.x()) * c.x() + double(c.y()) * c.y();
  };
  QRect s = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) { return distance(a) < distance(b); });
  QRect out = frame;
  out.moveLeft(std::clamp(frame.x(), s.left(), std::max(s.left(), s.right() + 1 - frame.width())));
  out.moveTop(std::clamp(frame.y(), s.top(), std::max(s.top(), s.bottom() + 1 - frame.height())));
  return out;
}

void PopOutWindow::close() {
  if (window_) window_->close();
}

bool PopOutWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_) {
    if (event->type() == QEvent::Resize) {
      content_->setGeometry(window_->rect());
      if (view_) view_->setGeometry(window_->rect().adjusted(inset_, inset_, -inset_, -inset_));
    }
    if (event->type() == QEvent::Close) closed();
  }
  return QObject::eventFilter(watched, event);
}

void PopOutWindow::closed() {
  if (done_) return;
  done_ = true;
  if (!DataRoot::isTest() && window_) {
    QRect g = window_->geometry();
    AppSettings::shared().set(kFrameKey, json::array({g.x(), g.y(), g.width(), g.height()}));
  }
  if (onClosed_) onClosed_();
  Dispatch::main([this] {  // the hosted view goes after its owner heard of the close
    auto& list = open();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    deleteLater();
  });
}
