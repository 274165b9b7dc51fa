#pragma once
// The application delegate: the start-up sequence that creates every shared service in a fixed
// order, the main window, the frame tick, the keep-awake activity, the second launch phase and
// the launch hooks. One instance, created at process entry and kept until exit. Main thread only.
#include <QMenuBar>
#include <QPointer>
#include <memory>
#include <optional>

#include "App/CPUMeter.h"
#include "App/CpuLog.h"
#include "App/FrameTick.h"
#include "Model/Studio.h"
#include "Platform/Activity/Activity.h"
#include "Program/Shell/MainWindow.h"

class AppDelegate {
 public:
  static AppDelegate& shared();

  // The start-up sequence; may end the process (status 2 for an unreadable --show).
  void didFinishLaunching();

  QPointer<MainWindow> window;
  QPointer<QMenuBar> menuBar;
  std::unique_ptr<FrameTick> frameTick;
  std::shared_ptr<Activity> napToken;
  CPUMeter meter;
  std::unique_ptr<CpuLog> cpuLog;
  // The show loaded at start-up, handed to the engine when it is made.
  std::optional<Studio> launchStudio;

  // Frame rate.
  void capFrameRate();
  FrameRateState frameRateState() const;
  // The preview rate: 30, 60 or 120 from the "nativePreviewFps" setting.
  static int previewFps();
  static void setPreviewFps(int fps);

  void buildMenu();
  void launchPhase7();
  void showHooks();
  // The snapshot of --snapshot and the picture checks of test runs (--camoff-card, --tip-test,
  // --image-load-test).
  void pictureChecks();
  // Paints the open window-modal sheet into the snapshot at `path`, at twice the view's size.
  void addSheetToSnapshot(const std::string& path);
  // Brings the program to the front (the status item, a second quit attempt that was cancelled).
  void bringToFront();

 private:
  AppDelegate() = default;
  Studio loadShow();
  void makeWindow();
  void startDisplayLink();
  void installQuitPaths();
  void registerMenuCommands();
  void readMenuSelfTests();
  void registerShowMenu();
  CpuLog::Host cpuLogHost();
  void wireOutput();
  void outputAt();
};
