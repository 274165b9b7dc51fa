// The start-up steps that reach the output: the frame-rate cap follows its changes, the status
// item reads it, and --output-at runs it for a while.
#include <cmath>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Helpers/Args.h"
#include "Output/Output.h"
#include "Output/Record/IsoRecorder.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Program/Shell/StatusItem.h"

void AppDelegate::wireOutput() {
  Output::shared().onChange.push_back([] { shared().capFrameRate(); });
  IsoRecorder::shared().onChange.push_back([] { shared().capFrameRate(); });
  StatusItem::Host& status = StatusItem::host();
  status.relays = [] { return static_cast<int>(Output::shared().relays().order().size()); };
  status.live = [] { return Output::shared().relays().liveCount(); };
  status.outputRunning = [] { return Output::shared().running; };
  status.recording = [] { return Output::shared().recorder().armed(); };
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
