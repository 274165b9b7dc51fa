#include "Studio/Scenes/ScenesPanel.h"

#include <QFontMetricsF>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Helpers/Dictionary.h"
#include "Kit/Card.h"
#include "Kit/HoverBox.h"
#include "Kit/KitFont.h"
#include "Kit/QelIconButton.h"
#include "Model/AppSettings.h"
#include "Studio/Scenes/SceneInk.h"
#include "Studio/Scenes/ThinLabel.h"

namespace {
QPointer<ScenesPanel>& currentPanel() {
  static QPointer<ScenesPanel> p;
  return p;
}

// Minimum tile width of the medium size, the only size the card uses, plus the gap.
constexpr double kPitch = 132 + 10;

QelIconButton* smButton(const QString& title, const QString& icon, bool primary) {
  auto* b = new QelIconButton(title, icon, 12, KitFont::system(12, QFont::Medium), 8);
  b->padL = 8;
  b->padR = 8;
  b->gap = 4;
  if (primary) {
    b->bg = [] { return Theme::btn().now(); };
    b->hoverBg = [] { return Theme::btnHover().now(); };
    b->fg = [] { return QColor(Qt::white); };
    b->hoverFg = [] { return QColor(Qt::white); };
  }
  return b;
}

std::string flag(bool b) { return b ? "true" : "false"; }

std::string number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

QString fmtDur(double secs) {
  long s = std::isfinite(secs) && secs > 0 ? long(std::floor(secs)) : 0;
  return QString::asprintf("%ld:%02ld", s / 60, s % 60);
}

bool linkViewsOff() {
  json v = AppSettings::shared().value({"ui", "linkViews"});
  return v.is_boolean() && !v.get<bool>();
}

void fitChip(KitView* host, ChipView* chip, double x, double y) {
  double w = std::ceil(QFontMetricsF(chip->font).horizontalAdvance(chip->text)) + 2 * chip->padX;
  host->place(chip, QRectF(x, y, w, 17));
}
}  // namespace

ScenesPanel* ScenesPanel::current() { return currentPanel().data(); }

std::string ScenesPanel::callId() { return Dictionary::str(AppSettings::shared().value({"ui", "call"}), "sceneId"); }

Hook<void(const std::string&)>& ScenesPanel::openEditor() {
  static Hook<void(const std::string&)> fn;
  return fn;
}

Hook<void()>& ScenesPanel::newScene() {
  static Hook<void()> fn;
  return fn;
}

Hook<void(const std::string&)>& ScenesPanel::openTiming() {
  static Hook<void(const std::string&)> fn;
  return fn;
}

ScenesPanel::Confirm& ScenesPanel::confirm() {
  static Confirm fn;
  return fn;
}

ScenesPanel::ScenesPanel(Engine* e, QWidget* parent) : FlatView(Theme::s1(), 18, parent), engine(e) {
  setObjectName("Scenes");
  currentPanel() = this;
  titleHit = new HoverBox(6, this);
  titleHit->setToolTip("Click to rename");
  title = new ThinLabel("Scenes", this);
  title->setFont(KitFont::system(13, QFont::DemiBold));
  title->setInk(Theme::fg());
  count = new ChipView("0", Theme::well(), Theme::faint(), KitFont::monoDigits(11, QFont::DemiBold), 7, 8.5, 0, this);
  total = new ChipView("0:00", Theme::well(), Theme::faint(), KitFont::monoDigits(11, QFont::DemiBold), 7, 8.5, 0, this);
  QPointer<ScenesPanel> self(this);
  back = new QelIconButton("Back", "chevron-left", 11, KitFont::system(12, QFont::DemiBold), 8, [self] {
    if (!self) return;
    self->openFolder.reset();
    self->reload();
  }, this);
  back->bg = [] { return Theme::s3().now(); };
  back->hoverBg = [] { return Theme::edge2().now(); };
  back->fg = [] { return Theme::fg().now(); };
  back->hoverFg = [] { return Theme::fg().now(); };
  back->padL = 8;
  back->padR = 11;
  back->gap = 3;
  back->setToolTip("Back to all scenes");
  back->setObjectName("back");
  newBtn = smButton("New scene", "plus", false);
  newBtn->setObjectName("newScene");
  newBtn->setToolTip("Create a scene");
  timingBtn = smButton("Timing", "sliders", false);
  timingBtn->setObjectName("timing");
  timingBtn->setToolTip("Seconds per scene, transitions, loop");
  playBtn = smButton("Play all", "play", true);
  playBtn->setObjectName("playAll");
  playBtn->setToolTip("Play every scene in this playlist in order, then follow what is set in Timing");
  streamerBtn = smButton("Streamer scene", "eye-off", false);
  streamerBtn->setObjectName("streamerScene");
  for (auto* b : {newBtn, timingBtn, playBtn, streamerBtn}) b->setParent(this);
  newBtn->action = [] {
    if (newScene()) newScene()();
  };
  newBtn->waitFor([self]() -> std::optional<QString> {
    if (!newScene()) return "Arrives with the new-scene dialog";
    if (!self || !self->studio() || self->studio()->sources.empty()) return "Add a source first";
    return std::nullopt;
  });
  timingBtn->action = [self] {
    if (self && self->openFolder && openTiming()) openTiming()(*self->openFolder);
  };
  timingBtn->waitFor([] { return bool(openTiming()); }, "Arrives with playlist timing");
  playBtn->action = [self] {
    if (self && self->openFolder && Actions::playPlaylistScene()) Actions::playPlaylistScene()(*self->openFolder);
  };
  playBtn->waitFor([] { return bool(Actions::playPlaylistScene()); }, "Arrives with the playlist player");
  streamerBtn->action = [self] {
    if (self) self->toggleStreamerScene();
  };
  streamerBtn->bg = [self]() -> std::optional<QColor> {
    if (self && self->streamerOn) return QColor(91, 155, 255, 36);
    return std::nullopt;
  };
  streamerBtn->hoverBg = [self]() -> std::optional<QColor> {
    if (self && self->streamerOn) return QColor(91, 155, 255, 36);
    return Theme::s3().now();
  };
  auto onInk = [self] { return Theme::isLight() ? QColor(31, 95, 214) : QColor(156, 194, 255); };
  streamerBtn->fg = [self, onInk] { return self && self->streamerOn ? onInk() : Theme::mut().now(); };
  streamerBtn->hoverFg = [self, onInk] { return self && self->streamerOn ? onInk() : Theme::fg().now(); };
  band = new FlatView(SceneInk::area(), 0, this);
  scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(false);
  scroll->viewport()->setAutoFillBackground(false);
  grid = new KitView;
  scroll->setWidget(grid);
  // After setWidget, which turns the filling on: the grid shows the band under it.
  grid->setAutoFillBackground(false);
  emptyHint = new ThinLabel("Drop a source here, or drag scenes onto this tab", grid);
  emptyHint->setFont(KitFont::system(12));
  emptyHint->setInk(Theme::faint());
  emptyHint->setAlignment(Qt::AlignCenter);
  emptyHint->hide();
  dropBar = new FlatView(Theme::acc(), 1.5, grid);
  dropBar->setAttribute(Qt::WA_TransparentForMouseEvents);
  dropBar->hide();
  titleHit->onClick = [self] {
    if (self) self->renameFolderTitle();
  };
  if (engine) {
    auto weak = engine->weak();
    engine->onStudioChange.push_back([self] {
      if (self) self->studioChanged();
    });
    engine->onChange.push_back([self] {
      if (self) self->refreshTally();
    });
  }
  AppSettings::shared().onChange.push_back([self] {
    if (self) self->studioChanged();
  });
  // The placeholders can make scenes once the new-scene dialog lands.
  connect(&HookBoard::shared(), &HookBoard::filled, this, [this] {
    ghostKey.clear();
    layoutChildren();
  });
  reload();
}

const Studio* ScenesPanel::studio() const { return engine ? &engine->studio : nullptr; }

void ScenesPanel::edit(const std::function<void(Studio&)>& change) {
  if (engine) engine->edit(change);
}

std::vector<Scene> ScenesPanel::shown() const {
  const Studio* st = studio();
  if (!st) return {};
  std::vector<Scene> out;
  if (openFolder) {
    if (const Scene* pl = st->scene(*openFolder); pl && pl->isPlaylist()) {
      for (const auto& item : pl->items)
        if (const Scene* s = st->scene(item.sceneId)) out.push_back(*s);
      return out;
    }
  }
  std::string call = callId();
  bool hideCall = false;
  if (!call.empty()) {
    if (linkViewsOff()) hideCall = true;
    else if (Dictionary::boolean(st->raw, "showStreamerScene")) hideCall = false;
    else hideCall = call != (engine ? engine->programId : st->programId);
  }
  for (const auto& s : st->scenes) {
    if (s.parent && st->scene(*s.parent)) continue;
    if (hideCall && s.id == call) continue;
    out.push_back(s);
  }
  return out;
}

std::string ScenesPanel::signature() const {
  const Studio* st = studio();
  if (!st) return "";
  std::string call = callId();
  std::string program = engine ? engine->programId : st->programId;
  std::string out = call + "|" + flag(Dictionary::boolean(st->raw, "showStreamerScene")) + "|" + flag(linkViewsOff()) + "|" +
                    flag(!call.empty() && program == call) + "|" + flag(st->sources.empty()) + "\n";
  out.reserve(st->scenes.size() * 48);
  for (const auto& s : st->scenes) {
    out += s.id + "|" + s.name + "|" + s.parent.value_or("") + "|" + s.kind + "|" + s.stagedFor.value_or("") + "|";
    for (size_t i = 0; i < s.items.size(); ++i) {
      const auto& it = s.items[i];
      out += (i ? ";" : "") + it.sceneId + "," + number(it.secs) + "," + flag(it.untilEnd);
    }
    out += "|" + flag(s.loop) + "\n";
  }
  return out;
}

void ScenesPanel::reload() {
  if (busy > 0) {
    reloadDue = true;
    return;
  }
  reloadDue = false;
  reloads += 1;
  sig = signature();
  const Studio* st = studio();
  if (openFolder && (!st || !st->scene(*openFolder) || !st->scene(*openFolder)->isPlaylist())) openFolder.reset();
  for (auto& t : tiles)
    if (t) t->retire();
  tiles.clear();
  ghostKey.clear();
  std::string call = callId();
  bool callNamed = st && !Dictionary::boolean(st->raw, "showStreamerScene");
  auto list = shown();
  for (size_t n = 0; n < list.size(); ++n) {
    const Scene& s = list[n];
    std::optional<QString> shownName;
    if (!openFolder && callNamed && !call.empty() && s.id == call) shownName = "Live from the Streamer";
    auto* tile = new SceneTile(s, int(n), openFolder.has_value(), shownName, grid);
    wireTile(tile, s);
    tiles.emplace_back(tile);
  }
  const Scene* pl = openFolder && st ? st->scene(*openFolder) : nullptr;
  if (pl) {
    title->setFullText(QString::fromStdString(pl->name));
    double secs = 0;
    for (const auto& item : pl->items)
      if (st->scene(item.sceneId)) secs += item.secs;
    total->text = fmtDur(secs);
    title->setToolTip({});
  } else {
    title->setFullText("Scenes");
    title->setToolTip("Keys: 1–9 preview a scene, Enter = auto transition, Shift+Enter = cut");
  }
  newBtn->recheck();
  bool inside = pl != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(back), static_cast<QWidget*>(timingBtn), static_cast<QWidget*>(playBtn),
                     static_cast<QWidget*>(total), static_cast<QWidget*>(titleHit)})
    w->setVisible(inside);
  newBtn->setVisible(!inside);
  streamerBtn->setVisible(!inside && !call.empty() && st && st->scene(call) && !linkViewsOff());
  streamerOn = st && Dictionary::boolean(st->raw, "showStreamerScene");
  streamerBtn->icon = streamerOn ? "eye" : "eye-off";
  streamerBtn->setToolTip(streamerOn ? "Hide the Streamer scene" : "Show the Streamer scene");
  streamerBtn->update();
  count->text = QString::number(list.size());
  count->update();
  total->update();
  refreshTally();
  layoutChildren();
  // Shown once placed: a tile shown first would be laid out twice.
  for (auto& t : tiles)
    if (t && t->isHidden()) t->show();
}

void ScenesPanel::studioChanged() {
  if (signature() != sig) reload();
  else refreshTally();
}

void ScenesPanel::refreshTally() {
  std::string program = engine ? engine->programId : "", preview = engine ? engine->previewId : "";
  for (auto& t : tiles)
    if (t) t->refresh(program, preview);
}

void ScenesPanel::syncGhosts(int columns, int rowsFit) {
  if (openFolder) return;
  int n = 0;
  for (auto& t : tiles)
    if (t && !t->ghost) n += 1;
  int s = n >= 10 ? n : 9;
  // Under a covering view only the rows that fit get placeholders (one "New scene" at least).
  if (bottomInset_ > 0) s = std::max(n + (n < 10 ? 1 : 0), std::min(s, rowsFit * columns));
  int rows = std::max((s + columns - 1) / columns, rowsFit);
  int slotCount = rows * columns;
  const Studio* st = studio();
  bool noSources = !st || st->sources.empty();
  QString waiting = !newScene() ? "Arrives with the new-scene dialog" : noSources ? "Add a source first" : "";
  std::string key = std::to_string(slotCount) + "|" + std::to_string(n) + "|" + waiting.toStdString();
  if (key == ghostKey && int(tiles.size()) == slotCount) return;
  ghostKey = key;
  std::erase_if(tiles, [](const QPointer<SceneTile>& t) {
    if (t && t->ghost) t->retire();
    return !t || t->ghost;
  });
  QPointer<ScenesPanel> self(this);
  for (int k = 0; k < slotCount - n; ++k) {
    auto* g = new SceneTile(n + k, k == 0, waiting, noSources, grid);
    if (waiting.isEmpty())
      g->onClick = [] {
        if (newScene()) newScene()();
      };
    tiles.emplace_back(g);
    g->show();
  }
}

void ScenesPanel::setBottomInset(double points) {
  points = std::max(0.0, std::round(points));
  if (points == bottomInset_) return;
  bottomInset_ = points;
  layoutChildren();
}

void ScenesPanel::layoutChildren() {
  if (!grid) return;
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  double L = 16;
  if (!back->isHidden()) {
    double w = std::ceil(back->fitWidth() / back->zoom() * back->zoom());
    place(back, QRectF(16, 10.5, w, 24));
    L = 16 + w + 8;
  }
  double R = W - 10;
  for (auto* btn : {newBtn, playBtn, timingBtn, streamerBtn}) {
    if (btn->isHidden()) continue;
    double w = std::ceil(double(btn->fitWidth()));
    place(btn, QRectF(R - w, 10.5, w, 24));
    R = R - w - 8;
  }
  QFontMetricsF fm(title->font());
  double measured = std::ceil(fm.horizontalAdvance(title->fullText())) + 2;
  double limit = openFolder ? std::clamp(R - L - 110, 70.0, 260.0) : R - L - 50;
  double th = std::ceil(fm.height());
  QRectF tf(L - 1, (44 - th) / 2, std::max(0.0, std::min(limit, measured)), th);
  place(title, tf);
  place(titleHit, tf.adjusted(-6, -2, 6, 2));
  fitChip(this, count, tf.right() + 5.3, 14);
  double countRight = tf.right() + 5.3 + std::ceil(QFontMetricsF(count->font).horizontalAdvance(count->text)) + 2 * count->padX;
  fitChip(this, total, countRight + 8, 14);
  double T = 85;
  // The playlist tab strip is kept hidden, so the grid starts right under the header.
  double G = openFolder ? T : 44;
  double A = H - 1 - 12 - G;
  double IW = (W - 2) - 24;
  int C = std::max(1, int((IW + 10) / kPitch));
  double TW = (IW - 10 * (C - 1)) / C;
  double TH = TW * 9 / 16 + 6 + 17.4;
  double P = TH + 12;
  double open = A - bottomInset_;
  int RF = std::max(1, int((open - 16) / P));
  syncGhosts(C, RF);
  int RU = (int(tiles.size()) + C - 1) / C;
  double PT = RF >= RU ? std::max((open - (RF * P - 12)) / 2, 14.0) : 14;
  place(band, QRectF(1, G, W - 2, std::max(A, 0.0)));
  place(scroll, QRectF(1, G, W - 2, std::max(A, 0.0)));
  double z = zoom();
  double gridH = std::max(std::max(A, 0.0), 2 * PT + RU * P - 12 + bottomInset_);
  grid->resize(int(std::lround((W - 2) * z)), int(std::lround(gridH * z)));
  for (size_t i = 0; i < tiles.size(); ++i) {
    SceneTile* t = tiles[i];
    if (!t) continue;
    int col = int(i) % C, row = int(i) / C;
    t->base = QRectF(12 + col * (TW + 10), PT + row * P, TW, TH);
    bool up = t->hover && !t->dragging && !(t->ghost && t->ghostOff);
    grid->place(t, t->base.translated(0, up ? -2 : 0));
  }
  grid->place(emptyHint, QRectF(0, std::max(A, 0.0) / 2 - 9, W - 2, 18));
}
