#include "Studio/Toolbar/StudioToolbar.h"

#include <QMenu>
#include <QPainter>
#include <cmath>

#include "App/Actions/Actions.h"
#include "Kit/KitFont.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Header/HdrIconView.h"
#include "Studio/Header/HeaderText.h"
#include "Studio/Toolbar/BarActionButton.h"
#include "Studio/Toolbar/ToolCatalog.h"
#include "Studio/Toolbar/ToolScroller.h"
#include "Studio/Toolbar/ToolTile.h"

namespace {
std::vector<QPointer<StudioToolbar>>& live() {
  static std::vector<QPointer<StudioToolbar>> list;
  return list;
}

const Token& ringFill() {
  static const Token t{QColor(31, 209, 122, 41), QColor(31, 209, 122, 41)};
  return t;
}
const Token& airText() {
  static const Token t{QColor(Qt::white), QColor(209, 23, 58)};
  return t;
}
const Token& airFill() {
  static const Token t{QColor(255, 59, 79, 36), QColor(209, 23, 58, 31)};
  return t;
}
const Token& airLine() {
  static const Token t{QColor(255, 59, 79, 102), QColor(209, 23, 58, 89)};
  return t;
}
}  // namespace

StudioToolbar::StudioToolbar(QWidget* parent)
    : FlatView(Theme::s1(), 0, parent), recTimer_(std::make_unique<Timer>()), pulse_(std::make_unique<Timer>()) {
  setObjectName("StudioToolbar");
  titleIcon = new HdrIconView("layers", Theme::acc(), this);
  title = new HeaderText("Studio", KitFont::system(15, QFont::DemiBold), Theme::fg(), this);
  status = new FlatView(Theme::well(), 6, this);
  status->setBorder(Theme::edge());
  statusRing = new FlatView(ringFill(), 8, status);
  statusDot = new FlatView(Theme::faint(), 3.5, status);
  statusText = new HeaderText("Output off", KitFont::system(11, QFont::DemiBold), Theme::mut(), status);
  tools_ = new ToolScroller(this);
  recT = new HeaderText("", KitFont::monoDigits(12, QFont::DemiBold), Theme::redText(), this);
  recT->setAlignment(Qt::AlignRight);
  startBtn = new BarActionButton("Start output", BarActionButton::Kind::primary, "play", this);
  liveBtn = new BarActionButton("Go live", BarActionButton::Kind::live, std::nullopt, this);
  for (const auto& tool : ToolCatalog::tools()) {
    if (tool.divider) {
      auto* sep = new FlatView(Theme::line2(), 0, tools_->content);
      sep->setObjectName("sep");
      tools.push_back(sep);
    }
    auto* t = new ToolTile(tool.name, tool.name, tool.icon, tool.name == "Record", tool.name == "Mixer", tools_->content);
    t->setToolTip(tool.name);
    tools.push_back(t);
  }
  live().push_back(this);
  wire();
}

StudioToolbar::~StudioToolbar() = default;

std::vector<StudioToolbar*> StudioToolbar::all() {
  std::vector<StudioToolbar*> out;
  for (auto& t : live())
    if (t) out.push_back(t);
  return out;
}

void StudioToolbar::registerTile(const QString& name, std::function<void()> run, std::function<bool()> isOn) {
  ToolCatalog::handlers()[name] = {std::move(run), std::move(isOn)};
  for (auto* t : all()) t->syncTiles();
}

std::function<void(std::function<void()>)>& StudioToolbar::askEndStream() {
  static std::function<void(std::function<void()>)> ask;
  return ask;
}

ToolTile* StudioToolbar::tile(const QString& name) const {
  for (QWidget* w : tools)
    if (auto* t = qobject_cast<ToolTile*>(w); t && t->name == name) return t;
  return nullptr;
}

void StudioToolbar::wire() {
  QPointer<StudioToolbar> self(this);
  toolActions["Record"] = [] {
    Output& out = Output::shared();
    out.recorder().armed() ? out.stopRecording() : out.startRecording();
  };
  toolActions["Mixer"] = [] { Actions::run("mixer"); };
  syncTiles();
  startBtn->action = [] {
    Output& out = Output::shared();
    if (out.running) return out.stop();
    if (!out.start()) Toast::show(out.error.empty() ? "The output could not start." : out.error, Toast::Kind::error);
  };
  liveBtn->action = [this] { goLiveClick(); };
  Output::shared().onChange.push_back([self] {
    if (self) self->refreshOutput();
  });
  AppSettings::shared().onChange.push_back([self] {
    if (self) self->refreshSoon();
  });
  Actions::onRegister().push_back([self] {
    if (self) self->refreshSoon();
  });
  refreshOutput();
}

void StudioToolbar::goLiveClick() {
  Output& out = Output::shared();
  if (!out.relays().order().empty()) {
    auto end = [] { Output::shared().endStream(); };
    if (askEndStream()) askEndStream()(end);
    else end();
    return;
  }
  // Starts the output when needed and goes live to the ready destinations, or says none is ready.
  Actions::run("golive");
}

void StudioToolbar::syncTiles() {
  QString sig;
  for (QWidget* w : tools) {
    auto* t = qobject_cast<ToolTile*>(w);
    if (!t) continue;
    bool shown = true;
    auto handler = ToolCatalog::handlers().find(t->name);
    if (handler != ToolCatalog::handlers().end()) {
      t->onClick = handler->second.run;
      if (handler->second.isOn) {
        bool on = handler->second.isOn();
        if (on != t->on) t->on = on, t->update();
      }
    } else if (auto action = toolActions.find(t->name); action != toolActions.end()) {
      t->onClick = action->second;
    } else if (auto id = ToolCatalog::actionIds().find(t->name); id != ToolCatalog::actionIds().end() && Actions::has(id->second)) {
      t->onClick = [id = id->second] { Actions::run(id); };
    } else {
      t->onClick = nullptr;
      shown = false;
    }
    t->setVisible(shown);
    if (ToolCatalog::menu(t->name)) t->onMenu = [](ToolTile& tile, QMouseEvent*) { popTileMenu(tile.name, tile); };
    else t->onMenu = nullptr;
    sig += shown ? "1" : "0";
  }
  if (sig != tileSig_) {
    tileSig_ = sig;
    layoutChildren();
  }
}

void StudioToolbar::syncMixerTile() {
  json v = AppSettings::shared().value({"studio", "mixerOpen"});
  bool on = !v.is_boolean() || v.get<bool>();
  if (auto* t = tile("Mixer"); t && t->on != on) {
    t->on = on;
    t->update();
  }
}

void StudioToolbar::popTileMenu(const QString& name, ToolTile& tile) {
  auto menu = ToolCatalog::menu(name);
  if (!menu) return;
  if (menu->run) return menu->run->second();
  auto* m = new QMenu(&tile);
  m->setAttribute(Qt::WA_DeleteOnClose);
  for (const auto& item : menu->items) {
    QAction* a = m->addAction(item.title);
    if (!item.action) a->setEnabled(false);
    else QObject::connect(a, &QAction::triggered, m, item.action);
  }
  m->popup(tile.mapToGlobal(QPoint(0, tile.height() + int(4 * tile.zoom()))));
}

OutputLook::State StudioToolbar::outputState() const {
  Output& out = Output::shared();
  OutputLook::State s;
  s.running = out.running;
  s.relays = int(out.relays().order().size());
  s.ready = int(out.readyDestinations().size());
  s.recording = out.recorder().armed();
  if (auto at = out.recorder().startedAt()) s.recSeconds = Clock::shared().now() - *at;
  s.statusTip = QString::fromStdString(out.statusTip());
  return s;
}

void StudioToolbar::refreshSoon() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  QPointer<StudioToolbar> self(this);
  Dispatch::main([self] {
    if (!self) return;
    self->refreshQueued_ = false;
    self->refreshOutput();
  });
}

void StudioToolbar::refreshOutput() {
  OutputLook::State s = outputState();
  OutputLook look = OutputLook::of(s);
  statusText->setText(look.status);
  status->setToolTip(s.statusTip);
  bool isLive = look.pill == OutputLook::Pill::live;
  statusText->setInk(isLive ? airText() : look.pill == OutputLook::Pill::running ? Theme::fg() : Theme::mut());
  status->setFill(isLive ? airFill() : Theme::well());
  status->setBorder(isLive ? airLine() : Theme::edge());
  statusDot->setFill(isLive ? Theme::live() : look.pill == OutputLook::Pill::running ? Theme::pvw() : Theme::faint());
  statusRing->setVisible(look.pill == OutputLook::Pill::running);
  if (isLive && !pulse_->active()) {
    double from = Clock::shared().now();
    pulse_->repeat(1.0 / 30, [this, from] {
      // 1 → 0.35 over 0.7 s and back.
      double t = std::fmod(Clock::shared().now() - from, 1.4) / 0.7;
      statusDot->setOpacity(1 - 0.65 * (t <= 1 ? t : 2 - t));
    });
  } else if (!isLive && pulse_->active()) {
    pulse_->stop();
    statusDot->setOpacity(1);
  }
  if (startBtn->title != look.startTitle || startBtn->icon != look.startIcon.toStdString()) {
    startBtn->title = look.startTitle;
    startBtn->icon = look.startIcon.toStdString();
    startBtn->update();
  }
  startBtn->kind = look.startPlain ? BarActionButton::Kind::plain : BarActionButton::Kind::primary;
  startBtn->setToolTip(look.startTip);
  if (liveBtn->title != look.liveTitle || liveBtn->count != look.count) {
    liveBtn->title = look.liveTitle;
    liveBtn->count = look.count;
    liveBtn->update();
  }
  liveBtn->setToolTip(look.liveTip);
  recT->setVisible(look.recShown);
  recT->setText(look.recText);
  if (auto* rec = tile("Record")) {
    if (rec->on != s.recording) rec->on = s.recording, rec->update();
    rec->setToolTip(ToolCatalog::withKey(s.recording ? "Stop recording the program" : "Record the program to a file", "record"));
  }
  for (const auto& [name, tip] : ToolCatalog::tips())
    if (auto* t = tile(name); t && t->toolTip() != tip) t->setToolTip(tip);
  syncMixerTile();
  if (s.recording && !recTimer_->active()) recTimer_->repeat(1.0, [this] { refreshOutput(); });
  else if (!s.recording && recTimer_->active()) recTimer_->stop();
  syncTiles();
  QString sig = look.status + "|" + look.startTitle + "|" + look.liveTitle + "|" + (look.count ? QString::number(*look.count) : "");
  if (sig != layoutSig_) {
    layoutSig_ = sig;
    layoutChildren();
  }
}

void StudioToolbar::layoutChildren() {
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  place(titleIcon, QRectF(18, 10.5, 16, 16));
  QSizeF tf = title->fit();
  place(title, QRectF(40, 18.5 - tf.height() / 2, tf.width(), tf.height()));
  QSizeF sf = statusText->fit();
  double P = std::max(128.0, sf.width() + 32);
  place(status, QRectF(18, 32, P, 24));
  status->place(statusDot, QRectF(11, 8.5, 7, 7));
  status->place(statusRing, QRectF(8, 5.5, 13, 13));
  status->place(statusText, QRectF(23, (24 - sf.height()) / 2 + 0.5, sf.width(), sf.height()));
  double lw = liveBtn->fitWidth(), sw = startBtn->fitWidth();
  QRectF live(W - 14 - lw, 16, lw, 34);
  QRectF start(live.left() - 10 - sw, 16, sw, 34);
  QRectF rec(start.left() - 10 - 118, 23, 118, 18);
  place(liveBtn, live);
  place(startBtn, start);
  place(recT, rec);
  double x0 = std::max(40 + tf.width() - 18, P) + 28;
  place(tools_, QRectF(x0, 0, std::max(0.0, rec.left() - 10 - x0), H));
  double x = 4;
  QWidget* pending = nullptr;
  bool placed = false;
  for (QWidget* w : tools) {
    if (w->objectName() == "sep") {
      w->hide();
      if (placed) pending = w;
      continue;
    }
    auto* t = qobject_cast<ToolTile*>(w);
    if (!t || t->isHidden()) continue;
    double start = x;
    if (pending) {
      x += 6;
      pending->show();
      tools_->content->place(pending, QRectF(x, 13, 1, 40));
      start = x + 10;
      pending = nullptr;
    }
    double tw = t->fitWidth();
    tools_->content->place(t, QRectF(start, 1, tw, 60));
    x = start + tw + 4;
    placed = true;
  }
  tools_->contentWidth = x;
  tools_->place();
}

void StudioToolbar::paint(QPainter& p) {
  FlatView::paint(p);
  QRectF b = bounds();
  p.fillRect(QRectF(0, b.height() - 1, b.width(), 1), Theme::edge().now());
}
