#include "Studio/Transition/TransitionColumn.h"

#include <QFontMetricsF>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/Stinger.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/RunMenuItem.h"
#include "Kit/SXButton.h"
#include "Kit/SXLabel.h"
#include "Kit/SliderView.h"
#include "Kit/Theme.h"
#include "Studio/Transition/StingerButton.h"
#include "Studio/Transition/TBarView.h"
#include "Studio/Transition/TransitionSelect.h"

namespace {
Stinger* stinger() {
  auto& link = EngineLinks::shared().stinger;
  return link ? link() : nullptr;
}

QString seconds(double ms) { return QString::asprintf("%.1fs", ms / 1000); }
}  // namespace

std::function<void(QWidget*)>& TransitionColumn::openStinger() {
  static std::function<void(QWidget*)> fn;
  return fn;
}

TransitionColumn::TransitionColumn(Engine* e, QWidget* parent) : FlatView(std::nullopt, 0, parent), engine(e) {
  setObjectName("TransitionColumn");
  QPointer<TransitionColumn> self(this);
  QFont keyFont = KitFont::system(12, QFont::DemiBold);
  cutBtn = new SXButton("CUT", "", SXButton::Style::key, keyFont, 8, [self] {
    if (self && self->engine) self->engine->cut();
  }, this);
  cutBtn->setObjectName("CUT");
  cutBtn->setToolTip("Cut (Shift+Enter)");
  autoBtn = new SXButton("AUTO", "", SXButton::Style::autoKey, keyFont, 8, [self] {
    if (self && self->engine) self->engine->take();
  }, this);
  autoBtn->setObjectName("AUTO");
  autoBtn->setToolTip("Auto transition (Enter)");
  tbar = new TBarView(this);
  picker = new TransitionSelect(this);
  dur = new SliderView(5, 1, 30, {}, this);
  dur->setAccessibleName("Transition duration");
  durLabel = new SXLabel("0.5s", this);
  durLabel->setFont(KitFont::system(10, QFont::DemiBold));
  durLabel->setInk(Theme::mut());
  stingerBtn = new StingerButton(this);

  tbar->canDrag = [self] { return !self || !self->engine || !self->engine->trans || self->engine->trans->manual; };
  tbar->onMove = [self](double x) {
    if (!self || !self->engine) return;
    self->tbarProgram_ = self->engine->programId;
    self->engine->setTbar(x);
  };
  tbar->moveEnded = [self] {
    if (!self || !self->engine) return std::make_pair(false, false);
    const auto& t = self->engine->trans;
    bool landed = self->engine->programId != self->tbarProgram_ && (!t || t->manual);
    bool takenOver = t && !t->manual;
    return std::make_pair(landed, takenOver);
  };
  picker->change = [self](const QString& id) {
    if (!self || !self->engine) return;
    self->engine->transitionType = id.toStdString();
    self->syncStinger();
    if (id == "stinger" && Graphics::shared().stinger->path().empty()) self->chooseStinger();
  };
  auto setLength = [self](double tenths) {
    if (self) self->setSeconds(tenths);
  };
  dur->live = setLength;
  dur->change = setLength;
  stingerBtn->action = [self] {
    if (self) self->chooseStinger();
  };
  if (engine) {
    // Every frame, and at once when a take or cut starts (AUTO lights up without waiting).
    auto follow = [self] {
      if (self) self->frameTick();
    };
    engine->onFrame.push_back(follow);
    engine->onChange.push_back(follow);
  }
  Graphics::shared().onChange.push_back([self] {
    if (self) self->syncStinger();
  });
  sync();
}

void TransitionColumn::setSeconds(double tenths) {
  if (!engine) return;
  engine->transitionMs = tenths * 100;
  durLabel->setFullText(seconds(engine->transitionMs));
  layoutChildren();
}

void TransitionColumn::sync() {
  if (!engine) return;
  QString type = QString::fromStdString(engine->transitionType);
  if (picker->value != type) {
    picker->value = type;
    picker->update();
  }
  double ms = std::isfinite(engine->transitionMs) ? engine->transitionMs : 500;
  double tenths = std::clamp(std::round(ms / 100), 1.0, 30.0);  // round() is half away from zero
  if (dur->value != tenths) {
    dur->value = tenths;
    dur->update();
  }
  durLabel->setFullText(seconds(ms));
  syncStinger();
  autoBtn->lit = engine->trans && !engine->trans->manual;
  autoBtn->update();
  frameTick();
  layoutChildren();
}

void TransitionColumn::frameTick() {
  if (!engine) return;
  const auto& t = engine->trans;
  double p = 0;
  Stinger* s = stinger();
  if (t && (t->manual || !s || !s->playing())) {
    p = t->p;
  } else if (t) {
    // A stinger take: the clip's elapsed share (as if one second long while its length is unknown).
    double ms = s->seeking() ? 0 : s->positionMs();
    double length = s->durationMs().value_or(1000);
    p = std::clamp(length >= 1 ? ms / length : ms, 0.0, 1.0);
  }
  bool timed = t && !t->manual;
  tbar->follow(p, t.has_value(), timed);
  if (autoBtn->lit != timed) {
    autoBtn->lit = timed;
    autoBtn->update();
  }
}

void TransitionColumn::syncStinger() {
  const StingerPlayer& player = *Graphics::shared().stinger;
  QString title = player.path().empty()     ? QString("Choose video…")
                  : player.ready()          ? QString::fromStdString(player.name())
                  : !player.error().empty() ? QString::fromStdString(player.error())
                                            : QString("Loading…");
  if (title != stingerBtn->title) {
    stingerBtn->title = title;
    stingerBtn->setToolTip("Stinger video and cut point · " + title);
    stingerBtn->update();
  }
  bool isStinger = engine && engine->transitionType == "stinger";
  bool changed = stingerBtn->isVisibleTo(this) != isStinger || dur->isVisibleTo(this) == isStinger;
  stingerBtn->setVisible(isStinger);
  dur->setVisible(!isStinger);
  durLabel->setVisible(!isStinger);
  if (changed) layoutChildren();
}

void TransitionColumn::chooseStinger() {
  if (openStinger()) return openStinger()(stingerBtn);
  // Without the dialog: the show's stingers as a menu, the selected one checked.
  delete stingerMenu.data();
  stingerMenu = new QMenu(stingerBtn);
  stingerMenu->setAttribute(Qt::WA_DeleteOnClose);
  Graphics& g = Graphics::shared();
  for (const json& record : g.stingers) {
    std::string id = record.contains("id") && record["id"].is_string() ? record["id"].get<std::string>() : "";
    std::string name = record.contains("name") && record["name"].is_string() ? record["name"].get<std::string>() : "Stinger";
    auto* item = new RunMenuItem(QString::fromStdString(name), [id] {
      Graphics::shared().selectStinger(id.empty() ? std::nullopt : std::optional<std::string>(id));
    }, stingerMenu);
    item->setCheckable(true);
    item->setChecked(g.stingerId && *g.stingerId == id);
    stingerMenu->addAction(item);
  }
  stingerMenu->popup(stingerBtn->mapToGlobal(QPoint(0, stingerBtn->height() + 2)));
}

void TransitionColumn::layoutChildren() {
  if (!stingerBtn) return;
  double w = bounds().width(), h = bounds().height();
  place(cutBtn, {0, 28, w, 32});
  place(autoBtn, {0, 66, w, 32});
  double T = std::max(h - 54 - 110, 96.0);
  place(tbar, {0, 104, w, T});
  double Y = std::max(h - 54, 104 + T + 6);
  place(picker, {0, Y, w, 24});
  place(stingerBtn, {0, Y + 32, w, 22});
  QFontMetricsF m(durLabel->font());
  double L = std::ceil(m.horizontalAdvance(durLabel->fullText()));
  double lh = std::ceil(m.height());
  place(durLabel, {w - L + 2, Y + 32 + (22 - lh) / 2, L, lh});
  place(dur, {2, Y + 32, std::max(w - L - 3.5, 20.0), 22});
}
