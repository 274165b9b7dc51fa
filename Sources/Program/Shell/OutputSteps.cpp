// The start-up steps that reach the output: the frame-rate cap follows its changes, the status
// item and the Output menu act on it, and --output-at runs it for a while.
#include <cmath>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "App/MenuModel.h"
#include "Helpers/Args.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/StatusItem.h"

void AppDelegate::wireOutput() {
  Output::shared().onChange.push_back([] { shared().capFrameRate(); });
  StatusItem::Host& status = StatusItem::host();
  status.relays = [] { return static_cast<int>(Output::shared().relays().order().size()); };
  status.live = [] { return Output::shared().relays().liveCount(); };
  status.outputRunning = [] { return Output::shared().running; };
  status.recording = [] { return Output::shared().recorder().armed(); };
  MenuCommands::on("output", [](const std::string& what) {
    if (what != "toggle") return;
    Output& output = Output::shared();
    if (output.running) return output.stop();
    // slot: an error toast with the output's error, or "The output could not start." (view kit)
    if (!output.start()) Log::line("output: " + (output.error.empty() ? std::string("The output could not start.") : output.error));
  });
  MenuCommands::on("record", [](const std::string& what) {
    if (what != "toggle") return;
    Output& output = Output::shared();
    output.recorder().armed() ? output.stopRecording() : output.startRecording();
  });
}

void AppDelegate::outputAt() {
  auto at = LaunchSwitches::outputAt(Args::all());
  if (!at) return;
  Dispatch::after(at->delay, [] { Output::shared().start(); });
  Dispatch::after(at->delay + at->duration, [seconds = at->duration] {
    Output& output = Output::shared();
    Log::line("output-at: " + std::to_string(static_cast<long long>(seconds)) + " s frames=" + std::to_string(output.framesSent.load()) +
              " skipped=" + std::to_string(output.framesSkipped.load()));
    std::fflush(stdout);
    output.stop();
  });
}
