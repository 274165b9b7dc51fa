// Process entry of the studio: line-buffered output, the command-line tools that print and end,
// the data folder and the first-run import, then the application and its start-up sequence.
#include <QApplication>

#include "Helpers/Args.h"
#include "Model/DataRoot.h"
#include "Model/FirstRunImport.h"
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
}
