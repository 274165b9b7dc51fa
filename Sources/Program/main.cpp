// Process entry of the studio: line-buffered output, the command-line tools that print and end,
// the data folder and the first-run import, then the application and its start-up sequence.
#include <QApplication>

#include "Helpers/Args.h"
#include "Model/DataRoot.h"
#include "Model/FirstRunImport.h"
#include "Model/ShowStore.h"
#include "Output/OutputSelfTest.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/CommandLineTools.h"

int main(int argc, char** argv) {
  Log::lineBuffered();
  // slot: the font list warmed on a background queue (graphics)
  Args::set(argc, argv);
  if (auto status = CommandLineTools::run(Args::all(), argc, argv)) return *status;
  DataRoot::dir();  // decides the data folder (and answers --dataroot-check) before anything else

  GpuContext::prepareApplication();  // shared OpenGL contexts for the engine and the monitors
  QApplication app(argc, argv);
  app.setApplicationName("Varnlight Native");
  FirstRunImport::runIfNeeded();  // creates the settings; brings the earlier edition's data across once
  AppDelegate::shared().didFinishLaunching();
  return app.exec();
  RunLog::shared().start();
  LaunchClock::mark("did finish launching");

  QMainWindow window;
  window.setWindowTitle("Varnlight Native");
  window.setMinimumSize(1100, 700);
  window.resize(1440, 900);
  window.show();
  LaunchClock::mark("window and welcome shown");

  OutputSelfTest::install();  // output self-test switches (--record, --rtmp-test, …)

  QuitSignals::install([&](int) { app.quit(); });
  int status = app.exec();
  ShowStore::atQuit();  // last autosave pass, settings written, queued backups on disk (2 s at most)
  RunLog::shared().done("quit");
  return status;
}
