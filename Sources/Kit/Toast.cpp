#include "Kit/Toast.h"

#include <QPointer>
#include <QRegularExpression>
#include <cmath>

#include "Kit/KitHost.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/Theme.h"
#include "Kit/ToastCard.h"
#include "Platform/Dispatch/Dispatch.h"

Toast::Kind Toast::kindNamed(const std::string& name) {
  static const std::pair<const char*, Kind> names[] = {
      {"info", Kind::info}, {"ok", Kind::ok}, {"warn", Kind::warn}, {"error", Kind::error}, {"live", Kind::live}};
  for (const auto& [n, k] : names)
    if (name == n) return k;
  return Kind::guess;
}

Toast::Kind Toast::resolve(Kind kind, const std::string& text) {
  if (kind != Kind::guess) return kind;
  // The first pattern that matches decides: a failure wins over on-air wording, which wins over success.
  static const std::pair<QRegularExpression, Kind> rules[] = {
      {QRegularExpression("can.t|could not|couldn.t|failed|error|no |not |first|lost|missing"), Kind::warn},
      {QRegularExpression("recording|live|on air|stream"), Kind::live},
      {QRegularExpression("saved|copied|ready|done|added|connected|matched"), Kind::ok},
  };
  QString lower = QString::fromStdString(text).toLower();
  for (const auto& [pattern, k] : rules)
    if (pattern.match(lower).hasMatch()) return k;
  return Kind::info;
}

const Token& Toast::dot(Kind kind) {
  switch (kind) {
    case Kind::ok: return Theme::ok();
    case Kind::warn:
    case Kind::error: return Theme::warn();  // errors share the warning amber; red is kept for on-air
    case Kind::live: return Theme::bad();
    default: return Theme::acc();
  }
}

QWidget* Toast::defaultHost() { return KitHost::content(); }

Toast::Host Toast::host(QWidget* view) {
  if (view) return {view, false};
  if (ModalHost* h = ModalHost::current(); h && h->parentWidget() && h->card()) return {h->card(), true};
  if (ModalOverlay* o = ModalOverlay::current(); o && o->parentWidget() && !o->closing() && o->card()) return {o->card(), true};
  return {defaultHost(), false};
}

namespace {
QWidget* toolSheetIn(QWidget* host) {
  if (KitHost::isToolSheet(host)) return host;
  for (QObject* child : host->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && KitHost::isToolSheet(w)) return w;
  return nullptr;
}

int roundAway(double v) { return int(std::lround(v)); }  // halves away from zero
}  // namespace

void Toast::place(ToastCard* card, QWidget* host, bool inCard, double below) {
  double W = host->width(), H = host->height(), w = card->width(), h = card->height();
  if (inCard) {
    if (QWidget* sheet = toolSheetIn(host)) {
      QRectF band(sheet->mapTo(host, QPoint(0, 0)), QSizeF(sheet->width(), KitHost::sheetHead(sheet)));
      card->move(roundAway(band.center().x() - w / 2), int(band.bottom() + 10 + below));
    } else {
      card->move(int((W - w) / 2), int(H - h - 14 + below));
    }
  } else {
    card->move(int(W - w - 16), int((KitHost::streamerShown() ? 54 : 120) + below));
  }
  card->raise();  // above every other view of the host
}

ToastCard* Toast::show(const std::string& text, Kind kind, QWidget* view) {
  if (!Dispatch::onMain()) {
    QPointer<QWidget> kept(view);
    bool given = view != nullptr;
    Dispatch::main([text, kind, kept, given] {
      if (!given || kept) show(text, kind, kept.data());
    });
    return nullptr;
  }
  Host found = host(view);
  QWidget* h = found.view;
  if (!h) return nullptr;
  double below = 0;
  for (QObject* child : h->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w) continue;
    if (w->objectName() == "toast") {  // the new toast replaces the shown one at once
      w->hide();
      w->deleteLater();
    } else if (w->objectName() == "knock" && w->isVisible()) {
      below = w->height() + 8;
    }
  }
  auto* card = new ToastCard(QString::fromStdString(text), resolve(kind, text), h);
  card->size(h->width());
  bool inCard = found.inCard && !view;
  QPointer<QWidget> kept(h);
  card->anchor([card, kept, inCard, below] {
    if (kept) place(card, kept, inCard, below);
  });
  card->show();
  card->appear(!inCard);
  return card;
}
