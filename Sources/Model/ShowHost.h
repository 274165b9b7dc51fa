#pragma once
// What the show store needs of the engine, graphics, audio and views, which live above the
// model. The program fills this at start-up once those exist; an empty member means "not
// there" (no engine, no graphics, no window).
#include <functional>
#include <optional>
#include <string>

#include "Model/Studio.h"

namespace ShowStore {
struct Host {
  // The running show.
  std::function<bool()> engine;  // an engine exists
  std::function<Studio()> studio;
  std::function<void(const Studio&)> load;
  std::function<void(const std::function<void(Studio&)>&)> edit;
  std::function<bool()> transitionRunning;
  // Other owners of show state, merged into the show content.
  std::function<json()> graphicsJSON;
  std::function<void()> graphicsReload;
  std::function<json()> audioJSON;  // the mixer's "audio" record; anything but an object leaves the show's own
  // A mixer channel as {"mic": bool, "gain": number, "mute": bool, "fx": object}, or nothing.
  std::function<std::optional<json>(const std::string& sourceId)> audioChannel;
  // Change lists the store appends to.
  std::function<void(std::function<void()>)> onStudioChange;
  std::function<void(std::function<void()>)> onEngineChange;
  std::function<void(std::function<void()>)> onGraphicsChange;
  std::function<void(std::function<void()>)> onAudioChange;
  // Views and questions.
  std::function<std::string()> view;  // "studio" or "streamer"
  std::function<void(const std::optional<std::string>& name)> setShowName;
  std::function<void(const std::string& text, const std::string& kind)> toast;
  // The save-changes alert: answers "save", "discard" or "cancel".
  std::function<std::string(const std::string& name)> askUnsaved;
  // The name prompt: the trimmed text, or nothing when cancelled or empty.
  std::function<std::optional<std::string>(const std::string& title, const std::string& placeholder, const std::string& value)> askName;
  // Whether the current show may be replaced (asks to stop outputs; with askUnsaved, the save question too).
  std::function<bool(bool askUnsaved)> readyToReplace;
  // Called after a show was applied, with the view to show.
  std::function<void(const std::string& view)> onApply;
};

Host& host();
}  // namespace ShowStore
