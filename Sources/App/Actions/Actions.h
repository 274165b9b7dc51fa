#pragma once
// Named actions: every control surface (menus, keys, hotkeys, remotes, self-tests) does its work
// by naming an id such as "take" or "gfx:lower". The subsystem that owns a feature registers the
// id's handler at start-up; the registry owns no feature itself, except a few switching ids it
// performs against the engine through `switcher` when nobody registered them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "App/Actions/AppAction.h"
#include "App/Hook.h"
#include "Model/Scene.h"
#include "Model/Studio.h"

namespace Actions {
// The fixed, ordered catalogue of ids users can bind (built once, never changed).
const std::vector<AppAction>& list();
// The distinct groups of the catalogue in order of first appearance.
const std::vector<std::string>& groups();

// Sets the id's handler, replacing an earlier one, and notifies the observers. Main thread.
void registerHandler(const std::string& id, std::function<void()> handler);
// The same, only when the id has no handler yet; otherwise nothing happens and nobody is told.
void registerDefault(const std::string& id, std::function<void()> handler);

// Performs the id; whether it meant anything (a numbered scene id addressing no scene did not).
// Any thread: off the main thread the work is queued there and the answer is whether the id is
// in the catalogue.
bool run(const std::string& id);
// Whether `run` would do something for the id now: a handler, or a built-in switching id
// ("preview:<n>" and "take:<n>" only while grid scene n exists and the switcher is wired).
bool has(const std::string& id);
// The catalogue ids without a handler, in catalogue order.
std::vector<std::string> unhandled();

// Observers of registrations, told once per main-queue turn however many registrations it held.
std::vector<std::function<void()>>& onRegister();
// Tells the observers that what `has` answers may have changed (the grid's scenes did).
void changed();

// What the built-in ids need of the engine; filled when the engine is made, empty before.
struct Switcher {
  std::function<const Studio*()> studio;  // nothing while there is no engine
  std::function<void()> take;             // the studio's own transition
  std::function<void()> cut;
  std::function<void(const std::string& sceneId)> setPreview;
  std::function<std::string()> programId;
};
Switcher& switcher();

// Hooks the main window installs; their ids do nothing (and still answer true) while empty.
std::function<void()>& toggleView();
// Plays a playlist scene (the playlist player fills it; "Play all" waits for it).
Hook<void(const std::string& sceneId)>& playPlaylistScene();

// The scenes "preview:<n>" and "take:<n>" address, in order, counting from 1: top-level scenes
// (a playlist's members are left out, the playlist stays), without the Streamer's call scene
// unless the show asks for it.
std::vector<Scene> gridScenes();
// The same rule for a given studio and call scene id.
std::vector<Scene> gridScenes(const Studio& studio, const std::string& callSceneId);
}  // namespace Actions
