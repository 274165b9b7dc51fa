#pragma once
// The "Slides" tool sheet: the imported decks, the current deck's slide and the next one, its
// thumbnails, present and stop, previous and next (also the arrow and page keys), the speaker
// notes of the slide (saved 0.35 s after the last key), and importing a PDF.
#include <QPointer>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Dispatch/Dispatch.h"

using json = nlohmann::json;

class GfxSheet;
class QPlainTextEdit;

namespace SlidesSheet {
// Opens the sheet (or renders the open one again).
void open();
bool isOpen();
// The current deck record ("ui" › "slides" › "cur", else the first), or none.
std::optional<json> currentDeck();
// Moves a deck to slide n (clamped), on air too when its source shows.
void pick(const json& deck, int64_t n);
// Removes a deck's record, pictures and cached pictures.
void removeDeck(const std::string& id);
// Stores one slide's notes in the deck's record.
void saveNotes(const std::string& deckId, int64_t n, const std::string& text);
}  // namespace SlidesSheet
