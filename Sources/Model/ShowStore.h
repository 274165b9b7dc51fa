#pragma once
// The current show's document side. The show the engine holds is copied key by key into a
// working copy in the settings ("studio"), so work survives without saving; a dirty flag says
// whether the show differs from its clean baseline (after opening, saving, or the first settled
// seconds of the run). Shows and templates are files in the data folder's "shows" folder.
// Main thread only.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Helpers/Error.h"
#include "Model/AppSettings.h"
#include "Model/ShowHost.h"
#include "Model/Studio.h"
#include "Model/TestRun.h"

namespace ShowStore {
// Keys that belong to this computer rather than to the show.
const std::vector<std::string>& machineKeys();
const std::vector<std::string>& localOnlyKeys();
const std::set<std::string>& localKeys();
const std::set<std::string>& showSkip();

// Working copy, autosave and dirty tracking.
json workingCopy();
Studio loadWorkingCopy();
json content();
void tick();
void scheduleTick(double seconds);
void attach();
void startAutosave();
void noteUserInput();
// Every application mouse-down (not a left mouse-up) and key-down passes here.
void userEvent(bool leftMouseUp);
void rememberWritten();
void markSaved();
void resetDirty();
bool isDirty();
bool hasEngine();
std::vector<std::function<void(bool)>>& onDirty();
bool imported();

json snapshot(const json& content);
json strip(const json& value);
std::string showKey(const json& snapshot);
// The serialised form {"v": value}, or nothing when the value cannot be stored.
std::optional<std::string> serialised(const json& value);
bool storable(const json& value);
json finite(const std::string& key, const json& value);

// Show files.
struct Identity {
  std::string id;
  std::string name;
};
struct Written {
  std::string id;
  std::string name;
  std::string path;
};
std::optional<Identity> current();
std::string newId();
std::string safeId(const std::string& id);
bool save(bool asNew, const std::string& kind);
// Writes shows/<id>.json; a new id never reuses the name of an existing file.
std::optional<Error> write(const std::optional<std::string>& id, const std::string& name, const std::string& kind, const json& studio,
                           Written& out);
bool open(const std::string& file);
void apply(json show);
void reload();
bool confirmUnsaved(const std::string& action);
// The answer a scripted run gives to the save-changes question, or nothing when the operator is asked.
std::optional<std::string> scriptedAnswer(const std::vector<std::string>& args, bool testRun);
std::optional<std::string> prompt(const std::string& title, const std::string& placeholder, const std::string& value);
std::string showsFolder();

// Test seams: a settings store of the test's own, autosave forced on or off, state cleared.
void useSettings(AppSettings* settings);
void forceAutosave(std::optional<bool> on);
void reset();
AppSettings& settings();
bool autosave();
}  // namespace ShowStore
