// Process entry of the studio.
#include <QApplication>
#include <QMainWindow>

#include "App/QuitSignals.h"
#include "App/RunLog.h"
#include "Helpers/Args.h"
#include "Model/FirstRunImport.h"
#include "Model/DataRoot.h"
#include "Model/ShowStore.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Log/Log.h"

int main(int argc, char** argv) {
  Log::lineBuffered();
  Args::set(argc, argv);
  DataRoot::dir();  // decides the data folder (and answers --dataroot-check) before anything else

  GpuContext::prepareApplication();  // shared OpenGL contexts for the engine and the monitors
  QApplication app(argc, argv);
  app.setApplicationName("Varnlight Native");
  FirstRunImport::runIfNeeded();  // creates the settings; brings the earlier edition's data across once
  RunLog::shared().start();
  LaunchClock::mark("did finish launching");

  QMainWindow window;
  window.setWindowTitle("Varnlight Native");
  window.setMinimumSize(1100, 700);
  window.resize(1440, 900);
  window.show();
  LaunchClock::mark("window and welcome shown");

  QuitSignals::install([&](int) { app.quit(); });
  int status = app.exec();
  ShowStore::atQuit();  // last autosave pass, settings written, queued backups on disk (2 s at most)
  RunLog::shared().done("quit");
  return status;
}
