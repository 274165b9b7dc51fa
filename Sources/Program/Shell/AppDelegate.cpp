#include "Program/Shell/AppDelegate.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <utility>

#include "App/MainMenu.h"
#include "App/QuitSequence.h"
#include "App/QuitSignals.h"
#include "App/RunLog.h"
#include "Engine/Engine.h"
#include "Graphics/SpriteCache.h"
#include "Output/Capture/Capture.h"
#include "Output/Output.h"
#include "Output/Record/IsoRecorder.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Model/AppSettings.h"
#include "Model/Backups.h"
#include "Model/DataRoot.h"
#include "Model/ShowStore.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Dispatch/Workers.h"
#include "Platform/Gpu/RenderPass.h"
#include "Program/Shell/KitHooks.h"
#include "Program/Shell/MenuWidgets.h"
#include "Program/Shell/ShowQuestions.h"
#include "Program/Shell/ToastHosts.h"
#include "Studio/Monitor/MonitorView.h"
#include "Studio/Monitor/Presents.h"

namespace {
// Where the window's frame is kept between normal runs (test runs always start at the default).
const KeyPath kFrameKey{"windowFrame", "StudioWindow"};

void restoreFrame(QWidget& w) {
  json f = AppSettings::shared().value(kFrameKey);
  if (!f.is_array() || f.size() != 4) return;
  int v[4];
  for (size_t i = 0; i < 4; ++i) {
    auto n = f[i].is_number() ? Num::within(f[i].get<double>(), -100000, 100000) : std::nullopt;
    if (!n) return;
    v[i] = static_cast<int>(*n);
  }
  QRect frame(v[0], v[1], v[2], v[3]);
  QList<QRect> screens;
  for (const QScreen* s : QGuiApplication::screens()) screens << s->availableGeometry();
  // A frame left on a screen that is gone would open the window where nobody can reach it.
  if (v[2] >= w.minimumWidth() && v[3] >= w.minimumHeight() && MainWindow::titleOnScreen(frame, screens)) w.setGeometry(frame);
}

void keepFrame(const QWidget& w) {
  if (w.isMinimized() || w.isFullScreen()) return;
  QRect g = w.geometry();
  AppSettings::shared().set(kFrameKey, json::array({g.x(), g.y(), g.width(), g.height()}));
}
}  // namespace

AppDelegate& AppDelegate::shared() {
  static AppDelegate* delegate = new AppDelegate;  // kept until exit; the quit path never destroys it
  return *delegate;
}

void AppDelegate::makeWindow() {
  window = new MainWindow;
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  if (menuBar) window->setMenuBar(menuBar);
  KitHooks::content(*window);  // the theme is applied and the window takes its background colour (view kit)
  if (!DataRoot::isTest()) restoreFrame(*window);
  ShowQuestions::install(window);
  ToastHosts::install();
  window->onClose = [] { Dispatch::main([] { QuitSequence::shared().request(); }); };
  window->onScreenChanged = [this] {
    if (frameTick) frameTick->screenChanged();
  };
}

void AppDelegate::startDisplayLink() {
  if (!frameTick) {
    frameTick = std::make_unique<FrameTick>(FrameTick::Host{.hasEngine = [] { return Engine::shared() != nullptr; },
                                                            .lastTick = [] { return Engine::shared()->tickTime; },
                                                            .tick = [](double t) { Engine::shared()->tick(t); },
                                                            .frameCount = [] { return uint64_t(Engine::shared()->frameCount); },
                                                            .hasWindow = [this] { return !window.isNull(); },
                                                            .state = [this] { return frameRateState(); }},
                                            RunLog::shared());
  }
  frameTick->start();
}

CpuLog::Host AppDelegate::cpuLogHost() {
  return CpuLog::Host{.frameCount = [] { return Engine::shared() ? static_cast<uint64_t>(Engine::shared()->frameCount) : 0; },
                      .shown = [] { return static_cast<uint64_t>(MonitorView::shown + MonitorView::kept); },
                      .presented = [] { return Presents::all(); },
                      .draws =
                          [] {
                            auto passes = RenderPass::counts();
                            uint64_t renders = Engine::shared() ? Engine::shared()->comp->counts().renders : 0;
                            return std::array<uint64_t, 3>{renders, passes.passes, passes.full};
                          },
                      .takeStages =
                          [] {
                            Engine::StageStat s = Engine::stageStat;
                            Engine::stageStat = {};
                            return std::array<double, 6>{s.sources, s.scenes, s.graphics, s.rest, s.onFrame, s.reflow};
                          },
                      .takeSprites =
                          [](int64_t& count, double& ms, std::map<std::string, int64_t>& names) {
                            SpriteCache::Stat s = std::exchange(SpriteCache::stat, {});
                            count = s.count;
                            ms = s.ms;
                            names.clear();
                            for (const auto& [name, n] : s.names) names[name] = n;
                          }};
}

FrameRateState AppDelegate::frameRateState() const {
  FrameRateState s;
  s.windowShowing = window && window->showing();
  s.screenMaxFps = window ? window->screenRate() : 0;
  s.previewFps = previewFps();
  const Output& output = Output::shared();
  s.outputRunning = output.running;
  s.outputFps = output.fps;
  s.isoRecording = IsoRecorder::shared().on();
  // slot: monitor windows, SDI playout and its rate (playout outputs); NDI sender (output)
  return s;
}

void AppDelegate::capFrameRate() {
  if (frameTick) frameTick->cap();
}

int AppDelegate::previewFps() { return PreviewRate::read(AppSettings::shared().value({"nativePreviewFps"})); }

void AppDelegate::setPreviewFps(int fps) {
  if (fps == previewFps()) return;
  AppSettings::shared().set({"nativePreviewFps"}, PreviewRate::stored(fps));
  shared().capFrameRate();
}

void AppDelegate::installQuitPaths() {
  // Only the quit path ends the run: closing a dialog while the main window is hidden in the
  // status item must not end it behind the operator's back.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QuitSequence& quit = QuitSequence::shared();
  quit.hasEngine = [] { return Engine::shared() != nullptr; };
  // slot: the meeting client's consent (partner meetings)
  quit.showConsent = [] { return ShowStore::confirmUnsaved("quit"); };
  quit.cancelled = [this] {
    if (window && !window->isVisible()) bringToFront();
  };
  quit.afterConsent.push_back([] { AppSettings::shared().save(false); });
  quit.stopCapture.push_back([] {
    if (auto* capture = Capture::ifMade()) capture->stop();
  });
  quit.closeRecordings.push_back([](double seconds) -> std::optional<std::string> {
    if (auto* output = Output::ifMade()) return output->close(seconds);
    return std::nullopt;
  });
  quit.endWorkers = [](double seconds) { return Workers::end(seconds); };
  quit.saveShow.push_back([] { ShowStore::tick(); });
  // The settings are handed to their writer here and waited for with the other queued writes,
  // so a stuck disk can hold the quit for 2 s at most.
  quit.saveSettings.push_back([this] {
    if (window && !DataRoot::isTest()) keepFrame(*window);
    AppSettings::shared().save(false);
  });
  quit.drains.push_back([](double seconds) { return AppSettings::shared().drain(seconds); });
  // slot: the streaming and meeting keep-awake activities end (output, partner meetings)
  quit.drains.push_back([](double seconds) { return Backups::shared().drain(seconds); });
  // slot: an active partner meeting is left quietly, after the journal is clean (partner meetings)

  // Signals end the run without questions (nobody is there to answer them); the shutdown still
  // writes the working copy, so nothing is lost.
  QuitSignals::install([](int) { QuitSequence::shared().shutdown(RunLog::shared()); });
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
    if (!QuitSequence::shared().mayQuit()) manager.cancel();
  });
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { QuitSequence::shared().shutdown(RunLog::shared()); });
}

void AppDelegate::buildMenu() {
  registerMenuCommands();
  registerShowMenu();
  // The bar is made before the window (the menus exist before the engine); the window takes it.
  menuBar = new QMenuBar;
  MenuWidgets::install(menuBar, MainMenu::build(qApp->applicationName().toStdString()));
  // Menu self-test switches are read once the whole bar exists.
  readMenuSelfTests();
}

void AppDelegate::bringToFront() {
  if (!window) return;
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}
