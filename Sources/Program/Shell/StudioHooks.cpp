#include "Program/Shell/StudioHooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <set>

#include "App/Actions/Actions.h"
#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Model/ShowHost.h"
#include "Model/ShowStore.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/GfxActions.h"
#include "Program/Shell/MainWindow.h"
#include "Studio/Header/HeaderBar.h"
#include "Studio/Thumbs/ThumbView.h"
#include "Studio/Run/RunOfShow.h"
#include "Studio/Window/EscFilter.h"
#include "Kit/GfxLive.h"
#include "Studio/Window/MixerWindow.h"
#include "Studio/Window/PopOutLayout.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Monitor/MonitorView.h"
#include "Studio/Whiteboard/WhiteboardSheet.h"
#include "Studio/Window/StudioSnapshot.h"
#include "Studio/Window/WindowLayout.h"
#include "Studio/Window/PageZoom.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Studio/Window/ViewSide.h"
#include "Engine/Engine.h"
#include "Engine/EngineScript.h"
#include "Engine/Compositor.h"

namespace {
// The distinct drawing scales (zoom × device pixels) of the header and every view in it, depth
// first; a view that is not a kit view counts as 0.
std::string headerScales(QWidget* header) {
  std::set<double> scales;
  std::function<void(QWidget*)> walk = [&](QWidget* w) {
    auto* kit = qobject_cast<KitView*>(w);
    scales.insert(kit ? kit->zoom() * w->devicePixelRatioF() : 0.0);
    for (auto* kid : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) walk(kid);
  };
  walk(header);
  std::string out = "[";
  for (double s : scales) out += (out.size() > 1 ? ", " : "") + QString::number(s, 'f', 1).toStdString();
  return out + "]";
}

// --panel-anim <id>: closes the column at 2 s, opens the panel at 3 s and prints where the panel
// is while it slides in.
void panelAnim(const std::string& id) {
  Dispatch::after(2.0, [] {
    if (auto* v = StudioView::shared()) v->openPanel(std::nullopt);
  });
  Dispatch::after(3.0, [id] {
    auto* v = StudioView::shared();
    if (!v) return;
    v->openPanel(id);
    auto sample = [](double t) {
      auto* v = StudioView::shared();
      if (!v || !v->panel) return;
      auto it = v->panelViews.find(*v->panel);
      QWidget* panel = it == v->panelViews.end() ? nullptr : it->second.data();
      if (!panel) return;
      auto f = WindowLayout::frames(v->layoutInput());
      Log::line(QString::asprintf("panel-anim t=%.2f x=%.0f final=%.0f rail=%.0f", t, panel->x() / v->zoom(), f.panel.x(), f.rail.x()).toStdString());
    };
    // The start is read as the panel opens: a busy machine may run the first queued turn late.
    sample(0.0);
    for (double t : {0.08, 0.16, 0.4})
      Dispatch::after(t, [sample, t] { sample(t); });
  });
}

std::string size(double w, double h) { return std::to_string((long long)w) + "x" + std::to_string((long long)h); }
}  // namespace

namespace StudioHooks {
void content(MainWindow& window) {
  if (Args::has("--kit-gallery")) return;
  ViewSide::link();
  auto* view = new StudioView;
  window.setCentralWidget(view);
  window.setProperty("vlContent", QVariant::fromValue<QObject*>(view));
  view->showName = [] {
    auto current = ShowStore::current();
    if (current && !current->name.empty()) return current->name;
    const Engine* e = Engine::shared();
    return e ? e->studio.showName : std::string();
  };
  auto& host = ShowStore::host();
  host.view = [] {
    auto* v = StudioView::shared();
    return v ? v->view : std::string("studio");
  };
  host.setShowName = [](const std::optional<std::string>& name) {
    if (auto* v = StudioView::shared()) v->setShowName(name);
  };
  host.onApply = [](const std::string& name) {
    if (auto* v = StudioView::shared()) v->showView(name);
  };
  Actions::toggleView() = [] {
    if (auto* v = StudioView::shared()) v->showView(v->view == "studio" ? "streamer" : "studio");
  };
  view->setShowName();
  if (auto* sources = SourcesPanel::current(); sources && Engine::shared()) sources->load(Engine::shared()->studio);
  EngineScript::add("key", [](Engine& e, const std::string& arg, const std::vector<std::string>&) {
    auto key = StudioKeys::parse(arg);
    auto* v = StudioView::shared();
    if (!key || !v) return Log::line("eng: key " + arg + ": unknown");
    std::string program = e.programId, preview = e.previewId;
    // Esc is the window's before it is any view's.
    if (arg == "esc") EscFilter::press(*v, key->ctrl || key->alt || key->meta);
    else v->keyDown(*key);
    Log::line("eng: key " + arg + " trans=" + (e.trans ? "true" : "false") + " programChanged=" + (e.programId != program ? "true" : "false") +
              " previewChanged=" + (e.previewId != preview ? "true" : "false"));
  });
  WhiteboardSheet::install();
  Actions::registerDefault("mixer", [] {
    if (auto* v = StudioView::shared()) v->toggleMixer();
  });
  GfxActions::install();
  GfxPickPreview::thumbFactory() = [](const QString& sceneId) -> QWidget* {
    return Engine::shared() ? new ThumbView(ThumbContent::scene(sceneId.toStdString()), 8) : nullptr;
  };
  if (DataRoot::isTest())
    if (auto id = LaunchSwitches::value(Args::all(), "--panel-anim")) panelAnim(*id);
  PopOutLayout::restoreSoon();  // the mixer window of the last run; --scene-size, --mixer-closed, --scenes-popout, --popout-snapshot
}

void interfaceSize() {
  auto value = LaunchSwitches::value(Args::all(), "--interface-size");
  auto* view = StudioView::shared();
  if (!DataRoot::isTest() || !value || !view) return;
  // Only a fixed size is stored; the interface scales with the window either way.
  if (*value != "scale") AppSettings::shared().set({"nativeInterfaceSize"}, "fixed");
  view->applyZoom();
}

std::string zoomLine() {
  auto* view = StudioView::shared();
  QWidget* window = view ? view->window() : nullptr;
  if (!view || !window) return "";
  QRectF page = view->bounds();
  // The interface scales while its zoom is the one that fits the window.
  auto fit = PageZoom::fit(QSizeF(view->size()));
  const char* mode = fit && fit->zoom == view->pageZoom() ? "scale" : "fixed";
  QSize drawn = view->pvw->drawable();
  QWidget* screen = view->pvw->screen;
  QSizeF shown = screen ? QSizeF(screen->size()) * screen->devicePixelRatioF() : QSizeF();
  QWidget* first = view->header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
  double bx = first ? first->x() / view->header->zoom() : 0;
  return std::string("zoom: mode=") + mode + " zoom=" + QString::asprintf("%.3f", view->pageZoom()).toStdString() +
         " page=" + size(page.width(), page.height()) + " content=" + size(view->width(), view->height()) +
         " window=" + size(window->width(), window->height()) + " header layer scales=" + headerScales(view->header) +
         " pvw drawable=" + size(drawn.width(), drawn.height()) + " on screen=" + size(shown.width(), shown.height()) +
         " brand x=" + std::to_string((long long)std::floor(bx + 1e-6));
}

void mixerKeyTest() {
  auto line = [](const std::string& label) {
    auto* v = StudioView::shared();
    if (!v) return;
    json saved = AppSettings::shared().value({"studio", "mixerOpen"});
    Log::line("mixer-key-test " + label + ": detached=" + (MixerWindow::current() ? "true" : "false") + " open=" + (v->mixerShown ? "true" : "false") +
        " saved=" + (saved.is_null() ? std::string("nil") : saved.dump()));
  };
  Dispatch::after(1.0, [line] {
    if (auto* v = StudioView::shared()) MixerWindow::detach(*v);
    line("detach");
  });
  Dispatch::after(2.5, [line] {
    Actions::run("mixer");
    line("A");
  });
  Dispatch::after(4.0, [line] {
    Actions::run("mixer");
    line("A again");
  });
}

void firstComposition(QWidget& window) {
  auto* view = StudioView::shared();
  if (!view || !view->pvw || !MonitorView::usable()) return;
  QElapsedTimer waited;
  waited.start();
  int64_t shown = MonitorView::shown;
  view->presentMonitors();
  while (MonitorView::shown == shown && waited.elapsed() < 3000 && window.isVisible())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

void launch() {
  RunOfShow::useEngineLinks();
  RunOfShow::registerActions();
  RunOfShow::testHook();
  if (Args::has("--mixer-key-test")) mixerKeyTest();
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(Args::all(), "--zoom-print"))) {
    Dispatch::after(*at, [] {
      std::string line = zoomLine();
      if (line.empty()) return;
      Log::line(line);
      std::fflush(stdout);
    });
  }
}
}  // namespace StudioHooks
