// The start-up sequence, in its fixed order. Later steps rely on earlier ones: the journal
// first; the menu before the engine; the engine before any view; the window before the display
// link; the output before the output features; the show store after every other service.
// A step whose subsystem is not in the program yet keeps its place as a named slot; the owner
// wires it there, one line, when it lands.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <cstdio>

#include <QMessageBox>

#include "App/LaunchSwitches.h"
#include "Engine/EngineScript.h"
#include "Engine/CutProbe.h"
#include "Engine/Engine.h"
#include "Engine/EngineStart.h"
#include "Engine/Sources/VideoSources.h"
#include "Graphics/Canvas/GFont.h"
#include "Graphics/Graphics.h"
#include "Kit/Toast.h"
#include "Engine/Looks/SegmenterInstall.h"
#include "Audio/AudioFeedPort.h"
#include "App/RunLog.h"
#include "Audio/AudioEngine.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Kit/Motion.h"
#include "Kit/NoScrollers.h"
#include "Kit/Tooltips.h"
#include "Model/DataRoot.h"
#include "Model/LayoutEdits.h"
#include "Model/ShowStore.h"
#include "Output/Output.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/AudioLinks.h"
#include "Program/Shell/AudioShowHost.h"
#include "Program/Shell/IdleTest.h"
#include "Program/Shell/OutputHooks.h"
#include "Program/Shell/SlidesImportTest.h"
#include "Program/Shell/StatusItem.h"
#include "Program/Shell/StudioHooks.h"
#include "Program/Shell/UserInputFilter.h"
#include "Studio/Monitor/MonitorPace.h"
#include "Studio/Stinger/StingerDialog.h"
#include "Studio/Transition/TransitionColumn.h"

namespace {
// Without an engine there is no studio: say so and end the run (no alert in a test run, where
// nobody is there to close it).
void openGLMissing(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  if (!DataRoot::isTest()) QMessageBox::critical(nullptr, "Varnlight Native", QString::fromStdString(message));
  Dispatch::main([] { QCoreApplication::exit(1); });
}
}  // namespace

void AppDelegate::didFinishLaunching() {
  const auto& args = Args::all();
  RunLog::shared().start();                                        // 1
  installQuitPaths();  // the quit callbacks hold from here on, also when start-up stops early
  LaunchClock::mark("did finish launching");                       // 2
  GFonts::warm();  // the installed font families, read off the main thread before the first paint
  Motion::install();                                               // 3
  NoScrollers::install();                                          // 4
  Tooltips::install();                                             // 5
  Dispatch::main([] { StatusItem::install(); });                   // 6
  // 7  slot: meeting reminders, on the next main-queue turn (partner meetings)
  buildMenu();                                                     // 8
  launchStudio = loadShow();                                       // 9
  VideoSources::install();   // video sources: picture kinds, media gate, frame statistics
  SegmenterInstall::atStart();  // person keying: the segmentation networks when their files are found (looks)
  AudioFeedPort::install();  // video sources: a picture's sound goes into the mixer's feed
  AudioLinks::install();     // the engine's audio and output slots, the mixer's host (audio)
  if (!EngineStart::make(*launchStudio, [](const std::string& m) { openGLMissing(m); })) return;  // 10
  AudioShowHost::fill(AudioEngine::shared());  // the mixer's part of the show store's host, beside the engine's
  makeWindow();                                                    // 11
  StudioHooks::content(*window);                                   // 12, 14: the studio view, the window's content
  StudioHooks::interfaceSize();                                    // 13: --interface-size, test runs only
  if (auto size = LaunchSwitches::value(args, "--window-size")) window->applySize(*size);  // 15
  window->move(window->screen()->availableGeometry().center() - window->rect().center());  // 16
  // 17 slot: the welcome window, --welcome or when wanted (welcome and show library)
  window->show();                                                  // 18
  window->raise();
  window->activateWindow();
  // With GL monitors, the window's first GL composition (contexts, the compositor's
  // programs; about a second on a software rasteriser) happens here, before the engine's clock
  // and the outputs run, not as a stall in their first second. Bounded; no user input is handled.
  StudioHooks::firstComposition(*window);
  LaunchClock::mark("window and welcome shown");
  startDisplayLink();                                              // 19
  if (!napToken) napToken = Activity::begin("Live production: pictures and sound must keep running");  // 20
  frameTick->watch();                                              // 21
  if (DataRoot::isTest()) frameTick->startTestTicker();            // 22
  capFrameRate();                                                  // 23
  wireOutput();                                                    // 24
  Output::dueSlack = 0.012;                                        // 25
  outputAt();                                                      // 26
  if (auto fps = LaunchSwitches::value(args, "--preview-fps"))     // 27
    if (auto n = Num::parseCount(*fps, -1000000, 1000000)) setPreviewFps(static_cast<int>(*n));
  window->onShowingChanged = [this] { capFrameRate(); };          // 28
  OutputHooks::install();                                          // 29 (output features and self-test switches)
  LaunchClock::mark("engine and outputs ready");                   // 30
  AudioEngine::logFromArgs();  // --audio-log: the mixer runs and prints one line a second (audio)
  launchPhase7();                                                  // 31
  if (LaunchSwitches::has(args, "--cpu-log")) {                    // 32
    cpuLog = std::make_unique<CpuLog>(cpuLogHost(), frameTick->stats(), meter);
    cpuLog->start();
  }
  // Benchmarks only: the monitors put up every engine frame, as before they followed change.
  MonitorPace::always = LaunchSwitches::has(args, "--always-present");
  IdleTest::install();  // --idle-test <seconds>, test runs only
  EngineScript::launchSwitches();                                  // 33, 34: --preview after 2 s, --take after 3 s
  CutProbe::install();  // --cut-probe T [scenes], test runs only (engine)
  // 35 slot: the guest and meeting scenarios, test runs only (self-test scenarios)
  SlidesImportTest::install();  // --slides-import-test <file>
  pictureChecks();                                                 // 36, and the picture checks of test runs
  auto toast = [](const std::string& text, const std::string& kind) { Toast::show(text, Toast::kindNamed(kind)); };
  Graphics::shared().toast = toast;
  Output::shared().toast = toast;
  Graphics::shared().install(*Engine::shared());                   // 37
  // 38 slot: the sharing float (partner meetings)
  // 39 slot: dock tools "tprompt", "cards" and "mark" (streamer dock)
  StingerDialog::install();  // --gfx-dialog stinger
  TransitionColumn::openStinger() = [](QWidget*) { StingerDialog::show(); };  // 40
  // 41 slot: add-source handlers "Countdown" and "edit:countdown" (add-source menu)
  ShowStore::attach();                                             // 42
  ShowStore::startAutosave();
  UserInputFilter::install();  // mouse-downs and key-downs reach the show store
  // 43 slot: the guest room resumes, not in test runs (remote guests)
  // 44 slot: the guest and meeting start-up hooks (partner meetings)
  showHooks();                                                     // 45
  LayoutEdits::install();  // --layout-edits-test (layout edits)
}

Studio AppDelegate::loadShow() {
  const auto& args = Args::all();
  if (!LaunchSwitches::has(args, "--show")) return ShowStore::loadWorkingCopy();
  auto path = LaunchSwitches::value(args, "--show");
  if (path)
    if (auto studio = Studio::load(*path)) return *studio;
  std::string line = "--show: cannot read " + (path ? *path : "(no file)") + ", quitting\n";
  std::fputs(line.c_str(), stderr);
  // Nothing of the show was written; settings already queued are let finish, then the process
  // ends at once. The journal keeps this run as started and not ended cleanly.
  AppSettings::shared().waitForWrites();
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(2);
}
