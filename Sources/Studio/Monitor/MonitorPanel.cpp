#include "Studio/Monitor/MonitorPanel.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "App/Actions/Actions.h"
#include "Helpers/Args.h"
#include "Audio/AudioEngine.h"
#include "Kit/Card.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"
#include "Kit/Theme.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Output/Output.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Clock.h"
#include "Studio/Monitor/AirWarn.h"
#include "Studio/Monitor/EmptyCard.h"
#include "Studio/Monitor/IdleCard.h"
#include "Studio/Monitor/MonitorImage.h"
#include "Studio/Monitor/MonitorView.h"
#include "Studio/Monitor/ProgramTimeLeft.h"
#include "Studio/Monitor/SnapButton.h"
#include "Studio/Monitor/TallyOverlay.h"
#include "Studio/Ink/InkBar.h"
#include "Studio/Ink/InkButton.h"
#include "Studio/Ink/InkCapture.h"
#include "Studio/Ink/MonitorInk.h"
#include "Studio/Transport/PvwTransport.h"

namespace {
bool pvwAutoOn = false;

bool uiFlag(const char* key, bool fallback) {
  json v = AppSettings::shared().value({"ui", key});
  return v.is_boolean() ? v.get<bool>() : fallback;
}

ChipView* chip(const QString& text, const Token& bg, const Token& fg, double pad, double kern, QWidget* parent) {
  return new ChipView(text, bg, fg, KitFont::system(10, QFont::Bold), pad, 6, kern, parent);
}

double chipWidth(const ChipView* c) { return 2 * c->padX + std::ceil(KitFont::textWidth(c->text, KitFont::spaced(c->font, c->kern))); }

Token fixed(QColor dark, QColor light) { return Token{dark, light}; }
}  // namespace

MonitorPanel::MonitorPanel(Engine* e, bool program, QWidget* parent) : FlatView(std::nullopt, 0, parent), engine(e), isProgram(program) {
  setObjectName(program ? "pgm" : "pvw");
  QPointer<MonitorPanel> self(this);
  editedChip = chip("EDITED", Theme::amber(), Theme::onAmber(), 6, 0.76, this);
  editedChip->setToolTip("Your edited version. Take it to replace the scene on air.");
  editedChip->hide();
  tagChip = program ? chip("PGM", Theme::live(), fixed(Qt::white, Qt::white), 6, 0.8, this)
                    : chip("PVW", Theme::pvw(), Theme::onGreen(), 6, 0.8, this);
  auto source = [self]() -> TexturePtr {
    if (!self || !self->engine) return nullptr;
    return self->isProgram ? self->engine->programTex : self->engine->previewTex;
  };
  // Pictures go up at most at the output's rate, counted under the panel's name.
  std::string role = program ? "pgm" : "pvw";
  if (MonitorView::usable()) {
    auto* view = new MonitorView(source, this);
    view->pace.fps = Output::shared().fps;
    view->role = role;
    present_ = [view] { view->present(); };
    screen = view;
  } else {
    auto* image = new MonitorImage([self]() -> Compositor* { return self && self->engine ? self->engine->comp.get() : nullptr; }, source, this);
    image->pace.fps = Output::shared().fps;
    image->role = role;
    present_ = [image] { image->present(); };
    screen = image;
  }
  screen->setObjectName(program ? "pgmScreen" : "pvwScreen");
  if (program) {
    timeLeft = new ProgramTimeLeft(this);
    timeLeft->hide();
    camOff = new SXButton("Camera off · Turn on", "video.slash", SXButton::Style::custom, KitFont::system(11, QFont::DemiBold), 12,
                          [] {
                            AppSettings::shared().set({"ui", "camOff"}, false);
                            Actions::run("cam");
                          },
                          this);
    camOff->iconSize = 12;
    camOff->custom = {fixed(QColor(0xFF, 0x4D, 0x57, 46), QColor(0xE5, 0x48, 0x4D, 31)), fixed(QColor(0xFF, 0xD7, 0xD7), QColor(0xB4, 0x23, 0x2C)),
                      fixed(QColor(0xFF, 0x4D, 0x57, 77), QColor(0xE5, 0x48, 0x4D, 51)), fixed(Qt::white, QColor(0x8E, 0x18, 0x20)), std::nullopt};
    camOff->setToolTip("Your camera is off in both views. Click to turn it on.");
    camOff->hide();
    onAirChip = chip("ON AIR", Theme::live(), fixed(Qt::white, Qt::white), 7, 1.2, this);
    onAirChip->hide();
    snap = new SnapButton("camera", this);
    snap->setToolTip("Save a snapshot of the live picture");
    snap->action = [self] {
      if (self) self->snapshotProgram();
    };
    idle = new IdleCard(this);
    idle->hide();
  } else {
    pvSound = new SnapButton("speaker.wave.2", this);
    pvSound->action = [self] {
      togglePreviewSound(AudioEngine::shared());
      if (self) self->refresh();
    };
    empty = new EmptyCard(this);
    empty->hide();
    transport = new PvwTransport(engine, this);
    transport->hide();
  }
  over = new TallyOverlay(program, this);
  warn = new AirWarn(this);
  warn->hide();
  if (program) {
    auto& ink = MonitorInk::shared();
    if (engine) ink.install(*engine);
    inkCap = new InkCapture(this);
    inkCap->hide();
    inkBtn = new InkButton(this);
    inkBtn->setOpacity(0);
    inkBtn->action = [] { MonitorInk::shared().toggle(); };
    inkBar = new InkBar(this);
    inkBar->hide();
    ink.onChange.push_back([self] {
      if (self) self->inkChanged();
    });
    screen->installEventFilter(this);
    inkCap->installEventFilter(this);
  }

  auto refreshHook = [self] {
    if (self) self->refresh();
  };
  if (engine) {
    engine->onChange.push_back(refreshHook);
    engine->onStudioChange.push_back(refreshHook);
    engine->onFrame.push_back([self] {
      if (self) self->frameSeen();
    });
    // The preview is rendered only while someone shows it.
    if (!program) previewWatch_ = engine->addPreviewWatch([self] { return self && self->isVisible() && self->window()->isVisible(); });
  }
  Output::shared().onChange.push_back(refreshHook);
  AppSettings::shared().onChange.push_back(refreshHook);
  AudioEngine::shared().onChange.push_back(refreshHook);
  refresh();
  if (program) testHooks();
}

std::function<void(QWidget*)>& MonitorPanel::onAddSource() {
  static std::function<void(QWidget*)> fn;
  return fn;
}

MonitorPanel::~MonitorPanel() {
  if (engine && previewWatch_ >= 0 && Engine::shared() == engine) engine->removePreviewWatch(previewWatch_);
}

bool MonitorPanel::hasPicture(const Studio& studio, const std::string& sceneId) {
  const Scene* scene = studio.scene(sceneId);
  if (!scene) return false;
  if (scene->isPlaylist() && scene->layers.empty() && !scene->items.empty()) scene = studio.scene(scene->items.front().sceneId);
  if (!scene) return false;
  return std::any_of(scene->layers.begin(), scene->layers.end(), [](const Layer& l) { return !l.hidden; });
}

QString MonitorPanel::waitText(const std::map<std::string, Engine::Wait>& waits, double now) {
  std::vector<const Engine::Wait*> fresh;
  for (const auto& [id, w] : waits)
    if (now - w.at < 1.5) fresh.push_back(&w);
  std::stable_sort(fresh.begin(), fresh.end(), [](auto* a, auto* b) { return a->name < b->name; });
  QStringList parts;
  for (auto* w : fresh) parts << QString::fromStdString(w->name + ": " + w->why);
  return parts.join(" · ");
}

void MonitorPanel::togglePreviewSound(AudioEngine& audio) {
  bool on = audio.monitor.on && audio.monitor.pvw;
  audio.monitor.pvw = !on;
  // The opposite of the new state: the next follow-video pass recomputes each channel's flag and
  // re-applies the gain of every channel whose flag it changes, which is then every one.
  for (auto& c : audio.channels) c->pvwOn = on;
  audio.syncPreviewOutput();
  audio.applyMonitorGains(0.04f);
  for (auto& fn : std::vector(audio.onChange)) fn();
  if (on && pvwAutoOn) {
    pvwAutoOn = false;
    audio.setMonitor(false);
  } else if (!on && !audio.monitor.on) {
    pvwAutoOn = true;
    audio.setMonitor(true);
  }
}

void MonitorPanel::setVisibleMarked(QWidget* w, bool visible, bool& changed) {
  if (!w || w->isVisibleTo(this) == visible) return;
  w->setVisible(visible);
  changed = true;
}

void MonitorPanel::refresh() {
  bool changed = false;
  const Scene* scene = engine ? engine->studio.scene(isProgram ? engine->programId : engine->previewId) : nullptr;
  setVisibleMarked(editedChip, scene && scene->stagedFor.has_value(), changed);
  if (isProgram) {
    Output& out = Output::shared();
    bool onAir = out.running && !out.relays().order().empty();
    setVisibleMarked(onAirChip, onAir, changed);
    static const bool forceChip = std::find(Args::all().begin(), Args::all().end(), "--camoff-chip") != Args::all().end();
    setVisibleMarked(camOff, forceChip || (uiFlag("camOff", false) && uiFlag("linkViews", true)), changed);
    bool picture = engine && hasPicture(engine->studio, engine->programId);
    setVisibleMarked(idle, !picture, changed);
    idle->setSub(engine && !engine->studio.sources.empty() ? "Take a scene to Program to go on air"
                                                           : "Add a source, then take a scene to Program");
    if (onAir != airShown) {
      airShown = onAir;
      if (onAir && !pulse_) {
        pulse_ = std::make_unique<QVariantAnimation>();
        pulse_->setDuration(1400);
        pulse_->setKeyValueAt(0, 1.0);
        pulse_->setKeyValueAt(0.5, 0.35);
        pulse_->setKeyValueAt(1, 1.0);
        pulse_->setEasingCurve(QEasingCurve::InOutSine);
        pulse_->setLoopCount(-1);
        QPointer<ChipView> c(onAirChip);
        connect(pulse_.get(), &QVariantAnimation::valueChanged, this, [c](const QVariant& v) {
          if (c) c->setOpacity(v.toDouble());
        });
        pulse_->start();
      }
      update();
    }
  } else {
    auto& audio = AudioEngine::shared();
    bool on = audio.monitor.on && audio.monitor.pvw;
    if (pvSound->on != on || pvSound->strike == on) {
      pvSound->on = on;
      pvSound->strike = !on;
      pvSound->update();
    }
    pvSound->setToolTip(on ? "Preview sound is on in your monitor. Click to mute it"
                           : "Preview sound is muted. Click to hear Preview in your monitor (never goes to the stream)");
    bool picture = engine && hasPicture(engine->studio, engine->previewId);
    if (!engine || engine->studio.sources.empty()) empty->set(EmptyCard::Kind::noSources);
    else if (!picture) empty->set(Actions::gridScenes().empty() ? EmptyCard::Kind::noScenes : EmptyCard::Kind::nothingInPreview);
    setVisibleMarked(empty, !engine || engine->studio.sources.empty() || !picture, changed);
    bool footWas = transport->isVisibleTo(this);
    transport->load(engine ? engine->drawable(engine->previewId) : std::nullopt);
    if (transport->isVisibleTo(this) != footWas) {
      changed = true;
      if (onFootChange) onFootChange();
    }
  }
  if (changed) layoutChildren();
  updateWarn();
}

void MonitorPanel::updateWarn() {
  if (!engine || warnSample()) return;
  QString text = waitText(isProgram ? engine->airWait : engine->pvwWait, Clock::shared().now());
  if (text == warnText) return;
  warnText = text;
  warn->body = text;
  warn->pvw = !isProgram;
  warn->setVisible(!text.isEmpty());
  warn->update();
  layoutChildren();
}

void MonitorPanel::inkChanged() {
  bool on = MonitorInk::shared().on;
  if (inkBtn->on != on) {
    inkBtn->on = on;
    inkBtn->update();
  }
  inkCap->setVisible(on);
  inkBar->setVisible(on);
  if (on) inkBar->rebuild();
  showInkButton();
  layoutChildren();
}

void MonitorPanel::showInkButton() {
  if (!inkBtn) return;
  inkBtn->setOpacity(screenHover || MonitorInk::shared().on || inkBtn->underMouse() ? 1 : 0);
}

bool MonitorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    screenHover = event->type() == QEvent::Enter;
    showInkButton();
  }
  return FlatView::eventFilter(watched, event);
}

void MonitorPanel::present() {
  if (present_) present_();
}

bool MonitorPanel::warnSample() {
  // A test aid only: a sample warning written as a picture for looking at the box.
  static const char* folder = DataRoot::isTest() ? std::getenv("VL_WARN_PNG") : nullptr;
  if (!folder || frameN <= 300 || (!warnText.isEmpty() && !warnText.startsWith("War"))) return false;
  const QString sample = "War Is Normal-2: Starting…";
  if (warnText != sample) {
    warnText = warn->body = sample;
    warn->pvw = !isProgram;
    warn->show();
    layoutChildren();
    return true;
  }
  warn->grab().save(QString(folder) + (isProgram ? "/warn-pgm.png" : "/warn-pvw.png"), "PNG");
  return true;
}

void MonitorPanel::frameSeen() {
  ++frameN;
  if (frameN % 10 == 0) updateWarn();
  if (transport && frameN % 3 == 0) transport->tick();
  if (timeLeft && engine && frameN % 6 == 0) {
    bool was = timeLeft->isVisibleTo(this);
    timeLeft->load(*engine);
    if (timeLeft->isVisibleTo(this) != was && onFootChange) onFootChange();
  }
}

QSize MonitorPanel::drawable() const {
  if (auto* view = qobject_cast<MonitorView*>(screen)) return view->drawable();
  if (auto* image = qobject_cast<MonitorImage*>(screen)) return image->drawable();
  return {};
}

QRectF MonitorPanel::pictureFrame() const {
  double w = bounds().width();
  return QRectF(0, 28, w, std::round(w * 9 / 16));
}

MonitorPanel::Edge MonitorPanel::tallyEdge() const { return Edge{pictureFrame(), over->ringColor().toRgb(), over->ringWidth()}; }

void MonitorPanel::layoutChildren() {
  if (!over) return;
  double W = bounds().width();
  place(tagChip, {0, 2, chipWidth(tagChip), 18});
  place(editedChip, {chipWidth(tagChip) + 8, 3, chipWidth(editedChip), 16});
  double x = W;
  for (SnapButton* b : {snap, pvSound}) {
    if (!b) continue;
    place(b, {x - 26, 0, 26, 22});
    x -= 26 + 8;
  }
  if (onAirChip && onAirChip->isVisibleTo(this)) {
    double w = chipWidth(onAirChip);
    place(onAirChip, {x - w, 2, w, 18});
    x -= w + 8;
  }
  if (camOff && camOff->isVisibleTo(this)) {
    double w = std::ceil(KitFont::textWidth(camOff->title(), camOff->font) + 12 + 5 + 16);
    place(camOff, {x - w, 1, w, 20});
  }
  QRectF pic = pictureFrame();
  place(screen, pic);
  place(over, pic);
  if (empty) place(empty, pic);
  if (idle) {
    place(idle, pic);
    idle->setVw(window() && window() != this ? window()->width() : 1440);
  }
  if (inkCap) {
    place(inkCap, pic);
    place(inkBtn, {pic.right() - 12 - 34, pic.bottom() - 12 - 34, 34, 34});
    if (inkBar->isVisibleTo(this)) {
      bool compact = pic.width() < 760;
      if (compact != inkBar->compact) {
        inkBar->compact = compact;
        inkBar->rebuild();
      }
      double w = inkBar->fit(pic.width() - 24);
      place(inkBar, {pic.center().x() - w / 2, pic.top() + 12, w, 44});
    }
  }
  if (transport) place(transport, {0, pic.bottom() + 6, W, 28});
  if (timeLeft) place(timeLeft, {0, pic.bottom() + 6, W, 28});
  double widest = std::max(W - 68, 40.0);
  QSizeF box = warn->fit(widest);
  place(warn, {10, pic.top() + 10, box.width(), box.height()});
  update();
}

void MonitorPanel::paint(QPainter& p) {
  if (!airShown) return;
  // The on-air glow behind the picture and the ring one point outside it.
  p.setRenderHint(QPainter::Antialiasing);
  QRectF pic = pictureFrame();
  for (int i = 14; i >= 1; i -= 2) {
    QColor c(0xFF, 0x3B, 0x4F, int(0.28 * 255 * (1.0 - i / 15.0) / 3));
    p.setPen(QPen(c, 2));
    p.drawPath(roundedPath(pic.adjusted(-i, -i, i, i), 6 + i));
  }
  p.setPen(QPen(QColor(0xFF, 0x3B, 0x4F, int(0.6 * 255)), 1));
  p.drawPath(roundedPath(pic.adjusted(-1.5, -1.5, 1.5, 1.5), 8));
}
