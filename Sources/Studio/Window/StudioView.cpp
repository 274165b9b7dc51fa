#include "Studio/Window/StudioView.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <cmath>

#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Clock.h"
#include "Output/Output.h"
#include "Output/Relay/RelayManager.h"
#include "Studio/Window/CardFrame.h"
#include "Studio/Window/Checklist.h"
#include "Studio/Window/EscFilter.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Transition/MonitorViewSwitch.h"
#include "Studio/Transition/TransitionColumn.h"
#include "Studio/Window/MixerWindow.h"
#include "Studio/Window/PageZoom.h"
#include "Studio/Window/PanelIds.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Window/ScenesPopOut.h"
#include "Studio/Window/ViewGlide.h"
#include "Studio/Window/ViewSide.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Rail/RailRows.h"
#include "Studio/Rail/RailView.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Studio/Header/FusionButton.h"
#include "Studio/Header/HeaderBar.h"
#include "Studio/Header/ShowPill.h"
#include "Studio/Header/ShowPillMenu.h"
#include "Studio/Toolbar/StudioToolbar.h"

namespace {
// The side column opens, closes and switches in this long.
constexpr double panelSeconds = 0.32;

QPointer<StudioView>& sharedView() {
  static QPointer<StudioView> view;
  return view;
}

// A flag at settings path, else the show's key when it is a flag, else `def`.
bool flagOr(const json& settings, const json& show, const char* group, const char* key, bool def) {
  if (settings.is_object() && settings.contains(group) && settings[group].is_object()) {
    const json& g = settings[group];
    if (g.contains(key) && g[key].is_boolean()) return g[key].get<bool>();
  }
  if (show.is_object() && show.contains(key) && show[key].is_boolean()) return show[key].get<bool>();
  return def;
}

std::optional<std::string> textOr(const json& settings, const json& show, const char* group, const char* key) {
  if (settings.is_object() && settings.contains(group) && settings[group].is_object()) {
    const json& g = settings[group];
    if (g.contains(key) && g[key].is_string()) return g[key].get<std::string>();
  }
  if (show.is_object() && show.contains(key) && show[key].is_string()) return show[key].get<std::string>();
  return std::nullopt;
}
}  // namespace

StudioView* StudioView::shared() { return sharedView().data(); }

StudioView::StudioView(QWidget* parent) : FlatView(Theme::bg(), 0, parent) {
  sharedView() = this;
  setObjectName("StudioView");
  setFocusPolicy(Qt::StrongFocus);
  streamer = new PlaceholderCard("Streamer", this);
  streamer->hide();
  sceneFrame = new CardFrame(this);
  mixerFrame = new CardFrame(this);
  gfxFrame = new CardFrame(this);
  gfxFrame->hide();
  Engine* engine = Engine::shared();
  pvw = new MonitorPanel(engine, false, this);
  tcol = new TransitionColumn(engine, this);
  pgm = new MonitorPanel(engine, true, this);
  viewSwitch = new MonitorViewSwitch(this);
  viewSwitch->hide();
  viewSwitch->onPick = [this] { layoutChildren(); };
  for (MonitorPanel* panel : {pvw, pgm}) panel->onFootChange = [this] { layoutChildren(); };
  if (engine) {
    QPointer<StudioView> self(this);
    engine->onFrame.push_back([self] {
      if (self) self->presentMonitors();
    });
  }
  scenes = new ScenesPanel(engine, this);
  mixer = new PlaceholderCard("Mixer", this);
  RailRows::setPanel("sources", [](QWidget* host) -> QWidget* {
    auto* sources = new SourcesPanel(host);
    QPointer<StudioView> view(qobject_cast<StudioView*>(host));
    sources->onClose = [view] {
      if (view) view->openPanel(std::nullopt);
    };
    if (Engine* e = Engine::shared()) sources->load(e->studio);
    return sources;
  });
  rail = new RailView(this);
  rail->onSelect = [this](const std::optional<std::string>& id) { openPanel(id); };
  // Rail rows whose panels are not built yet open a placeholder card rather than the sources
  // (their rail buttons stay disabled until the panel registers).
  for (const auto& row : RailRows::order())
    if (PanelIds::normalise(row.id) != row.id) PanelIds::registered().push_back(row.id);
  toolbar = new StudioToolbar(this);
  header = new HeaderBar(this);
  dirtyDot = new FlatView(Theme::amber(), 3.5, header);
  dirtyDot->hide();
  header->onViewTab = [this](const std::string& name) { showView(name); };
  header->fusion->onFlip = [this] { ViewSide::apply(view); };
  if (!header->showPill->action)
    header->showPill->action = [this] { ShowPillMenu::open(*header->showPill, showName ? showName() : std::string()); };
  detachMixer = [this] { MixerWindow::detach(*this); };
  closeMixerWindow = [] {
    if (auto* w = MixerWindow::current()) w->close();
  };
  new EscFilter(this);
  glide = new ViewGlide(this);
  checklist = new Checklist(this);
  restoreArrangement(AppSettings::shared().data(), json::object());
  json start = AppSettings::shared().value({"startView"});
  showView(start.is_string() && start.get<std::string>() == "streamer" ? "streamer" : "studio", true);
}

void StudioView::restoreArrangement(const json& settings, const json& showRaw) {
  mixerShown = flagOr(settings, showRaw, "studio", "mixerOpen", true);
  std::optional<std::string> p = textOr(settings, showRaw, "studio", "panel");
  if (!p) panel = "sources";
  else if (p->empty()) panel = std::nullopt;
  else panel = PanelIds::normalise(p);
  if (panel) lastPanel = *panel;
  rail->show(panel);
  layoutChildren();
}

bool StudioView::keyDown(const StudioKeys::Input& key) {
  auto command = StudioKeys::decide(key, view == "streamer");
  Engine* engine = Engine::shared();
  if (std::holds_alternative<StudioKeys::Take>(command)) {
    if (engine) engine->take();
  } else if (std::holds_alternative<StudioKeys::Cut>(command)) {
    if (engine) engine->cut();
  } else if (auto* p = std::get_if<StudioKeys::Preview>(&command)) {
    previewNumber(p->number);
  } else if (auto* r = std::get_if<StudioKeys::Run>(&command)) {
    Actions::run(r->actionId);
  } else {
    return false;
  }
  return true;
}

bool StudioView::previewNumber(int n) {
  Engine* engine = Engine::shared();
  auto list = scenes->shown();
  if (!engine || n < 1 || n > int(list.size())) return false;
  engine->setPreview(list[size_t(n - 1)].id);
  return true;
}

void StudioView::keyPressEvent(QKeyEvent* event) {
  if (!keyDown(StudioKeys::from(*event))) FlatView::keyPressEvent(event);
}

void StudioView::showView(const std::string& name, bool initial) {
  std::string next = name == "streamer" ? "streamer" : "studio";
  if (next == view && !initial) return;
  if (!initial && ViewSide::focus() && !Output::shared().relays().order().empty()) return askToSwitch(next);
  switchTo(next, initial);
}

void StudioView::askToSwitch(const std::string& next) {
  auto title = [](const std::string& v) { return QString(v == "streamer" ? "Streamer" : "Studio"); };
  auto* box = new QMessageBox(QMessageBox::Warning, "Varnlight", "You are live from the " + title(view),
                              QMessageBox::Cancel, window());
  box->setInformativeText("In Focus, only one view works at a time. Switching to the " + title(next) +
                          " ends this stream. To switch without stopping, choose Fusion first.");
  QPushButton* confirm = box->addButton("End stream and switch", QMessageBox::DestructiveRole);
  // Cancel is the default: Esc or Return never ends a stream.
  box->setDefaultButton(QMessageBox::Cancel);
  box->setEscapeButton(QMessageBox::Cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<StudioView> self(this);
  connect(box, &QMessageBox::finished, this, [self, box, confirm, next] {
    if (!self || box->clickedButton() != static_cast<QAbstractButton*>(confirm)) return;
    Output::shared().endStream();
    self->switchTo(next, false);
  });
  box->open();
}

void StudioView::switchTo(const std::string& next, bool initial) {
  std::optional<QRect> from = initial ? std::nullopt : programPicture();
  glide->finish();
  view = next;
  header->setViewTab(view);
  setShowName();
  mixerLayoutChanged();
  ViewSide::apply(view);
  if (view == "studio") showPanel(panel);
  if (QWidget* w = ScenesPopOut::window()) w->setVisible(view == "studio");
  if (!initial) animateSwitch(from);
  if (!initial && !Args::has("--view")) AppSettings::shared().set({"startView"}, view);
  setFocus();
  if (onViewChange) onViewChange(view);
}

void StudioView::openPanel(const std::optional<std::string>& id) {
  auto p = PanelIds::normalise(id && *id == "last" ? std::optional<std::string>(lastPanel) : id);
  if (p) lastPanel = *p;
  panel = p;
  AppSettings::shared().set({"studio", "panel"}, p.value_or(""));
  showPanel(p, true);
}

void StudioView::showPanel(const std::optional<std::string>& id, bool animated) {
  if (id) panelView(*id);
  rail->show(id);
  bool studio = view == "studio";
  auto layout = [this, id, studio] {
    for (auto& [pid, v] : panelViews)
      if (v) v->setVisible(studio && id && pid == *id);
    layoutChildren();
  };
  if (!animated || !studio || !isVisible()) {
    layout();
    if (studio) shownPanel = id;
    return;
  }
  double now = Clock::shared().now();
  bool fresh = !shownPanel && id;
  if (fresh) openedAt = now;
  bool quick = shownPanel && id && *shownPanel != *id && now - openedAt < panelSeconds;
  QEasingCurve curve = ViewGlide::bezier(0.25, 0.8, 0.25, 1);
  glide->relayout(layout, panelSeconds, curve);
  QWidget* v = id ? panelViews[*id].data() : nullptr;
  if (v && (fresh || quick)) glide->enter(v, QPoint(int(std::lround(24 * zoom())), 0), true, panelSeconds, curve, quick ? now - openedAt : 0);
  shownPanel = id;
}

void StudioView::toggleMixer() {
  if (mixerDetached) {
    mixerWasDetached = true;
    mixerShown = false;
    AppSettings::shared().set({"studio", "mixerOpen"}, false);
    if (closeMixerWindow) closeMixerWindow();
    else mixerDetached = false;
    return mixerLayoutChanged();
  }
  mixerShown = !mixerShown;
  AppSettings::shared().set({"studio", "mixerOpen"}, mixerShown);
  bool reopen = mixerShown && mixerWasDetached;
  mixerWasDetached = false;
  if (reopen && detachMixer) return detachMixer();
  mixerLayoutChanged();
}

void StudioView::mixerLayoutChanged() {
  if (!mixerDetached) mixer->setVisible(mixerShown && view == "studio");
  // The mixer's own window steps aside in the Streamer view and comes back with the Studio view.
  if (auto* w = MixerWindow::current()) w->setVisible(view == "studio");
  layoutChildren();
}

void StudioView::presentMonitors() {
  if (view != "studio" || !isVisible()) return;
  pvw->present();
  pgm->present();
}

void StudioView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (glide) glide->finish();
  applyZoom();
  layoutChildren();
}

void StudioView::applyZoom() {
  auto fit = PageZoom::fit(QSizeF(size()));
  if (!fit) return;
  if (fit->zoom == KitView::pageZoom()) return;
  setPageZoom(fit->zoom);
  for (auto* kid : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) kid->update();
}

WindowLayout::Input StudioView::layoutInput() const {
  QRectF b = bounds();
  return {.width = b.width(), .height = b.height(), .panelOpen = panel.has_value(), .studioShown = view == "studio",
          .scenesDetached = scenesDetached, .mixerShown = mixerShown, .mixerDetached = mixerDetached};
}

QWidget* StudioView::panelView(const std::string& id) {
  auto& slot = panelViews[id];
  if (auto make = RailRows::panel(id); !slot && make) {
    slot = make(this);
    if (slot) slot->stackUnder(rail);
  }
  if (!slot) {
    QString title = QString::fromStdString(id);
    title[0] = title[0].toUpper();
    slot = new PlaceholderCard(title, this);
    slot->stackUnder(rail);
  }
  return slot;
}

void StudioView::layoutChildren() {
  if (!header) return;
  // A layout mid-animation wins: running glides end first, where they were going.
  if (glide) glide->finish();
  auto f = WindowLayout::frames(layoutInput());
  bool studio = view == "studio";
  place(header, f.header);
  place(streamer, f.streamer);
  streamer->setVisible(!studio);
  place(toolbar, f.toolbar);
  toolbar->setVisible(studio);
  place(rail, f.rail);
  rail->setVisible(studio);
  if (panel) place(panelView(*panel), f.panel);
  for (auto& [id, v] : panelViews)
    if (v) v->setVisible(studio && panel && id == *panel);
  for (auto* w : {static_cast<QWidget*>(pvw), static_cast<QWidget*>(tcol), static_cast<QWidget*>(pgm)}) w->setVisible(f.monitorsShown);
  place(pvw, f.pvw);
  place(tcol, f.tcol);
  place(pgm, f.pgm);
  place(viewSwitch, f.viewSwitch);
  if (f.scenes) {
    place(scenes, *f.scenes);
    place(sceneFrame, CardFrame::around(*f.scenes));
  }
  if (!scenesDetached) scenes->setVisible(f.scenes && studio);
  sceneFrame->setVisible(f.scenes && f.scenesFrameShown);
  if (!mixerDetached) place(mixer, f.mixer);
  place(mixerFrame, CardFrame::around(f.mixer));
  if (!mixerDetached) mixer->setVisible(f.mixerDocked);
  mixerFrame->setVisible(f.mixerDocked);
  auto graphics = panelViews.find("graphics");
  bool gfx = graphics != panelViews.end() && graphics->second && graphics->second->isVisibleTo(this);
  if (gfx) place(gfxFrame, CardFrame::around(f.panel));
  gfxFrame->setVisible(gfx);
  if (checklist) checklist->place();
  coverScenes();
}

void StudioView::coverScenes() {
  double inset = 0;
  if (checklist && scenes && !scenesDetached && checklist->isVisibleTo(this) && scenes->isVisibleTo(this)) {
    QRect card = scenes->geometry(), over = checklist->geometry();
    if (card.intersects(over)) inset = (card.bottom() - over.top() + 1) / zoom() + 8;
  }
  scenes->setBottomInset(inset);
}

void StudioView::setShowName(const std::optional<std::string>& name) {
  if (name) header->setShow(*name);
  else if (showName) header->setShow(showName());
}
