#pragma once
// The slide-deck store: deck records in the settings ("ui"/"slides"), page pictures in the data
// folder's "slides" folder (one folder per deck, "<n>.png" and the thumbnail "<n>.t.png"), the
// slide ink ("ui"/"slideInk"), and the import that turns a PDF into a deck.
//
// A deck id names a folder, so only ids of 1 to 64 lower-case letters and digits are used as
// one; any other id, wherever it was read from, is a deck that is not there.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace SlideDecks {
bool safeId(const std::string& id);
// The "decks" list, or an empty list when missing or not a list of dictionaries.
json decks();
// The first record with that id; none for an id that is not safe.
std::optional<json> deck(const std::string& id);
// The record's "count" (0 without a record), and its "aspect" when finite and within 0.1…10.
int count(const std::optional<json>& record);
std::optional<double> aspect(const std::optional<json>& record);
// The page picture "<n>.png" of the deck, in the data folder or else the earlier edition's;
// none when neither exists or the id is not safe.
std::optional<std::string> slideURL(const std::string& id, int64_t n);
std::string folder(const std::string& root, const std::string& id);
// The ink strokes of one page; empty when any level is missing or of another type.
json slideInk(const std::string& id, int64_t n);
// Writes "idx" into every record of the deck.
void setIndex(const std::string& id, int64_t n);
// 12 characters of a–z and 0–9 from the system's secure generator.
std::string newId();

struct Import {
  std::string pdf, name, kind, origin;
  std::vector<std::string> notes;
  std::function<void(int done, int count)> progress;
  std::function<void(std::optional<json> deck, std::optional<std::string> message)> done;
};
// Returns at once; pages are rendered on a worker, the callbacks run on the main queue and the
// settings are touched only in the last step there.
void importDeck(Import job);
// The worker's part, run in place: the deck record (without touching the settings) or the
// message. `progress` is called from the calling thread.
std::pair<std::optional<json>, std::optional<std::string>> importNow(const Import& job, const std::string& dataDir,
                                                                     double nowMs);
// Puts the record first in "decks", makes it current and writes the dictionary.
void record(const json& deck);
}  // namespace SlideDecks
