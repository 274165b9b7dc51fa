#pragma once
// What the operator changes on a screen source after adding it: the content it shares (picked
// again in the screen picker) and whether other programs' sound goes with it. Both are edits of
// the source record; the engine opens the screen again on the new record.
//
// Threads: main thread only.
#include <string>

#include "Studio/Screen/ScreenPicker.h"

namespace ScreenChoice {
// Opens the picker; a choice is applied to the source, a cancel changes nothing.
void chooseAgain(const std::string& sourceId);
// Stores the picked content as the source's memo. Nothing (false) unless the engine has a
// screen picture for the id. The same content picked again restarts the capture, so a window
// that came back or a capture that gave up is found again.
bool apply(const std::string& sourceId, const ScreenPicker::Picked& picked);
// "Share sound": stores the switch in the record ("sound"). False when there is no such screen
// source or nothing changed.
bool setSound(const std::string& sourceId, bool on);
// Whether the record shares sound. A phone's mirror always does.
bool sharesSound(const std::string& sourceId);
// A screen source whose content and sound the operator chooses: not a phone's mirror, which
// finds its window by itself and always has its sound.
bool choosable(const std::string& sourceId);
}  // namespace ScreenChoice
