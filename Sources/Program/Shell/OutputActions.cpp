#include "Program/Shell/OutputActions.h"

#include "App/Actions/Actions.h"
#include "Kit/Toast.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Log/Log.h"

namespace OutputActions {

const char* const kNoneReady = "No destinations are ready. Add one in Settings → Destinations.";

void toggleLive() {
  Output& output = Output::shared();
  if (!output.relays().order().empty()) {
    Log::line("live: ending the stream");
    return output.endStream();
  }
  auto ready = output.readyDestinations();
  if (ready.empty()) {
    Log::line(std::string("live: ") + kNoneReady);
    Toast::show(kNoneReady, Toast::Kind::guess);
    return;
  }
  Log::line("live: going live to " + std::to_string(ready.size()) + " destination" + (ready.size() == 1 ? "" : "s"));
  output.goLive(ready);
}

void install() {
  Actions::registerHandler("output:toggle", [] {
    Output& output = Output::shared();
    if (output.running) return output.stop();
    if (output.start()) return;
    std::string why = output.error.empty() ? std::string("The output could not start.") : output.error;
    Log::line("output: " + why);
    Toast::show(why, Toast::Kind::error);
  });
  // The status item's "End stream" ends at once, without the studio button's second press.
  Actions::registerHandler("golive", toggleLive);
  Actions::registerHandler("status:live", toggleLive);
  Actions::registerHandler("record", [] {
    Output& output = Output::shared();
    output.recorder().armed() ? output.stopRecording() : output.startRecording();
  });
}

}  // namespace OutputActions
