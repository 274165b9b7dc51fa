#pragma once
// The picture folders of slide decks in the data folder's "slides" folder. A deck id becomes
// a path only when it is 1 to 64 letters, digits, "-" or "_", and a folder is removed only
// when, with links resolved, it lies inside the slides folder by whole path components.
#include <string>

namespace DeckFiles {
// Whether an id may name a deck folder.
bool usableId(const std::string& id);
// Removes the deck's folder under `dataDir`; true only when a folder was removed.
bool remove(const std::string& dataDir, const std::string& id);
// The same in the data folder of this run.
bool deleteDeckFiles(const std::string& id);
// --slides-remove-test: the refusal cases, a real removal, then quits.
void removeTest();
}  // namespace DeckFiles
