#pragma once
// How the engine reaches the subsystems to its right (media, camera-off cards, audio, output,
// graphics) without including them: each fills its slot at start-up. An empty slot means the
// subsystem is not there, and the engine goes on without it.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Model/Scene.h"
#include "Model/Studio.h"

class Stinger;

struct EngineLinks {
  static EngineLinks& shared();

  // Media gate: which videos play, cue and park; and the start of a scene's media on air.
  std::function<void()> gate;
  std::function<void(const std::string& fromScene, const std::string& toScene)> mediaIn;
  // Camera-off cards re-applied after the show changed.
  std::function<void()> applyCamOff;
  // The audio engine: load a show, follow its sources, and take the follow levels.
  std::function<void(const Studio&)> audioLoad;
  std::function<void(const Studio&)> audioSync;
  std::function<void(const std::map<std::string, float>& levels, const std::set<std::string>& preview)> audioFollow;
  // Whether a stream, recording, NDI, SDI or ISO output runs (frame pacing).
  std::function<bool()> outputRunning;
  // Graphics: whether an on-air graphic moves at a time in milliseconds; the stinger player;
  // the overlay slots' sources (source id, on) and the side-panel reflow of a scene.
  std::function<bool(double ms)> graphicsAnimating;
  std::function<Stinger*()> stinger;
  Stinger* currentStinger() const { return stinger ? stinger() : nullptr; }
  std::function<std::vector<std::pair<std::string, bool>>()> slotSources;
  std::function<Scene(const Scene&)> sideReflow;
  // Views: the source ids that sleep while the other view side is open.
  std::function<std::set<std::string>()> asleep;
  std::function<std::optional<std::string>()> activeSide;
  // Camera-off cards: the source ids that show one now.
  std::function<std::vector<std::string>()> camOffSources;
  // Scripted start-up steps that run right after the engine's own (the automatic director).
  std::vector<std::function<void()>> afterStart;
};
