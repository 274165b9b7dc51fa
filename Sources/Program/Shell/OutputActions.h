#pragma once
// The output's named actions: start and stop the output, go live or end the stream, record,
// for the menus, the status item and every other control surface.
#include <string>

namespace OutputActions {
// Registers "output:toggle", "golive", "status:live" and "record". Main thread, once.
void install();
// Goes live to the ready destinations (or says that none is ready) when nothing streams; ends
// the stream at once otherwise.
void toggleLive();
extern const char* const kNoneReady;
}  // namespace OutputActions
