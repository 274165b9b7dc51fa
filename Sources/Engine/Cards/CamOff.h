#pragma once
// The camera-off switch: while "ui"/"camOff" is on (and the studio view is not the one shown
// alone), every layer of the show's main camera shows a card with the operator's name or
// picture instead of the live picture. Also the direct setting of a card on any source and the
// capture of a source's clean plate. Main thread only.
#include <optional>
#include <string>

#include "Engine/Cards/CamOffCard.h"

class Engine;

namespace CamOff {
// Fills the engine links, the settings observer and the script commands "camoff", "camon",
// "cam", "camset" and "plate".
void install(Engine& engine);
// Brings the engine's card in line with the settings and the show (it follows the main camera).
void apply(Engine& engine);
// Sets (or with no card removes) the card of one source, then calls the change hooks.
void set(Engine& engine, const std::string& id, std::optional<CamOffCard> card);
// Toggles the switch unless the settings changed it during this main-queue turn.
void toggle(Engine& engine);
// The source's clean plate as a JPEG data URL; a camera shot captures the camera it frames.
std::optional<std::string> capturePlate(Engine& engine, const std::string& id);
// The operator's name on the card: the stored name, else "You".
std::string yourName();
}  // namespace CamOff
