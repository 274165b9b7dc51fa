#include "Kit/Tooltips.h"

#include <QApplication>
#include <QBitmap>
#include <QEnterEvent>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "Kit/Theme.h"
#include "Kit/TipCard.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace {
const char* const kTipKey = "qelTip";

struct State {
  bool installed = false;
  QPointer<QWidget> window;  // the tip window, made on first show
  QPointer<TipCard> card;
  QPointer<QWidget> target;
  QString text;
  QRect rect;
  QString style;
  double lastShown = 0;
  Timer timer;
};
State& state() {
  static State s;
  return s;
}

class TipFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Enter:
        if (auto* w = qobject_cast<QWidget*>(watched); w && w != state().window && !w->isAncestorOf(state().window))
          Tooltips::moved(w);
        break;
      case QEvent::Leave:
        if (watched == state().target) Tooltips::hide();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::KeyPress:
      case QEvent::Wheel: Tooltips::hide(); break;
      default: break;
    }
    return false;
  }
};

void show() {
  auto& s = state();
  if (!s.target || !s.target->window() || !s.target->window()->isVisible()) return;
  QString title = s.text.section(QChar(1), 0, 0), sub = s.text.contains(QChar(1)) ? s.text.section(QChar(1), 1) : QString();
  bool dock = s.style.startsWith("dock");
  QWidget* win = s.target->window();
  if (!s.window) {
    s.window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                                        Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint);
    s.window->setAttribute(Qt::WA_ShowWithoutActivating);
    s.window->setAttribute(Qt::WA_TransparentForMouseEvents);
    s.window->setObjectName("TipWindow");
  }
  // The window takes the target window's appearance.
  Theme::pin(s.window, Theme::windowAppearance(win));
  delete s.card.data();
  s.card = new TipCard(title, sub, dock, s.window);
  QRect target(s.target->mapTo(win, QPoint(0, 0)), s.rect.size());
  QRect content = win->rect();
  if (auto* main = qobject_cast<QWidget*>(win->property("vlContent").value<QObject*>())) content = QRect(main->mapTo(win, QPoint()), main->size());
  auto at = Tooltips::place(target, content, QSize(s.card->width(), s.card->bodyHeight()), s.style);
  s.card->arrowX = target.center().x() + 0.5 - at.origin.x();
  s.card->up = at.above;
  s.card->move(0, 0);
  // Without a compositor the window cannot be translucent: it is shaped to the card, shadowless.
  s.window->resize(s.card->size());
  s.window->setMask(QRegion(s.card->shape().toFillPolygon().toPolygon()));
  s.window->move(win->mapToGlobal(at.origin - QPoint(0, 6)));
  s.window->show();
  s.window->raise();
  s.lastShown = Clock::shared().now();
}
}  // namespace

namespace Tooltips {
void setTip(QWidget* view, const QString& title, const QString& sub, const QString& style) {
  if (!view) return;
  QStringList list{title, sub};
  if (!style.isEmpty()) list << style;
  view->setProperty(kTipKey, list);
  view->setToolTip({});
}

void clearTip(QWidget* view) {
  if (view && view->property(kTipKey).isValid()) view->setProperty(kTipKey, QVariant());
}

std::optional<Tip> tip(const QWidget* view) {
  if (!view) return std::nullopt;
  QStringList list = view->property(kTipKey).toStringList();
  if (list.size() < 2) return std::nullopt;
  return Tip{list[0], list[1], list.size() > 2 ? list[2] : QString()};
}

void install() {
  auto& s = state();
  if (s.installed || !qApp) return;
  s.installed = true;
  qApp->installEventFilter(new TipFilter);
}

double delayFor(const QString& style, double now, double lastShown) {
  if (style.startsWith("dock")) return 0.12;
  // A card shown "later" than now belongs to another clock (a replaced one): not a recent card.
  return lastShown > 0 && now >= lastShown && now - lastShown < 0.6 ? 0.05 : 0.35;
}

Placement place(const QRect& a, const QRect& c, QSize card, const QString& style) {
  const int w = card.width(), b = card.height();
  bool below;
  int gap = 8;
  if (style == "dock-below") {
    below = true, gap = 10;
  } else if (style.startsWith("dock")) {
    below = false, gap = 12;
  } else {
    bool fitsBelow = a.bottom() + 1 + 8 + b <= c.bottom() + 1 - 4;
    bool fitsAbove = a.top() - 8 - b >= c.top();
    below = fitsBelow || !fitsAbove;
  }
  int x = a.center().x() + (a.width() % 2 == 0 ? 1 : 0) - w / 2;
  x = std::max(8, std::min(x, c.width() - w - 8));
  int y = below ? a.bottom() + 1 + gap : a.top() - gap - b;
  return {QPoint(x, y), !below};
}

void hide() {
  auto& s = state();
  s.timer.stop();
  if (s.target && s.window && s.window->isVisible()) s.lastShown = Clock::shared().now();
  s.target = nullptr;
  s.text.clear();
  if (s.window) s.window->hide();
}

void moved(QWidget* hit) {
  auto& s = state();
  for (QWidget* v = hit; v; v = v->isWindow() ? nullptr : v->parentWidget()) {
    if (auto t = tip(v)) {
      QString text = t->sub.isEmpty() ? t->title : t->title + QChar(1) + t->sub;
      if (s.target == v && s.text == text && s.rect == v->rect()) return;
      hide();
      s.target = v, s.text = text, s.rect = v->rect(), s.style = t->style;
      s.timer.once(delayFor(s.style, Clock::shared().now(), s.lastShown), [] { show(); });
      return;
    }
    if (!v->toolTip().isEmpty()) break;
  }
  hide();
}

QWidget* shownWindow() {
  auto& s = state();
  return s.window && s.window->isVisible() ? s.window.data() : nullptr;
}

TipCard* shownCard() { return shownWindow() ? state().card.data() : nullptr; }

void tipAt(QWidget* window, QPoint point) {
  if (!window) return;
  QWidget* content = window;
  if (auto* c = qobject_cast<QWidget*>(window->property("vlContent").value<QObject*>())) content = c;
  QWidget* hit = content->childAt(point);
  moved(hit ? hit : content);
  Dispatch::after(1.0, [] {
    QWidget* w = shownWindow();
    TipCard* card = shownCard();
    QString frame = w ? QString("{{%1, %2}, {%3, %4}}").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()) : "-";
    QString text = card && !card->title().isEmpty() ? card->title() : "-";
    Log::line(QString("tip-at: shown=%1 text=%2 frame=%3").arg(w ? "true" : "false", text, frame).toStdString());
    QByteArray png = qgetenv("VL_TIP_PNG");
    if (w && !png.isEmpty()) w->grab().save(QString::fromLocal8Bit(png), "PNG");
  });
}

bool testPicture(const QString& path) {
  QWidget view;
  view.resize(420, 230);
  Theme::pin(&view, "dark");
  view.setAutoFillBackground(true);
  QPalette p = view.palette();
  p.setColor(QPalette::Window, QColor(5, 5, 5));
  view.setPalette(p);
  const std::pair<QString, QString> cards[] = {
      {"Guests", "Take your guests off screen (they stay connected and hear the show)\n▾ invite, waiting room and people"},
      {"Mixer", "Mixer: the level of every sound"},
      {"Layout", ""}};
  int y = 230 - 8;
  for (const auto& [title, sub] : cards) {
    auto* card = new TipCard(title, sub, true, &view);
    card->arrowX = card->width() / 2.0;
    card->up = false;
    y -= card->height();
    card->move(20, y);
    y -= 4;
  }
  return view.grab().save(path, "PNG");
}
}  // namespace Tooltips
