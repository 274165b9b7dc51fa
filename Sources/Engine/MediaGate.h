#pragma once
// Which video files play, wait cued on preview or rest parked, decided from the engine's state
// (program, preview, a running transition, the graphics slots); test patterns paint fast
// only while shown. Also the playback commands and queries that monitors, sheets and engine
// scripts send to one video by its source id. Main thread; no state of its own.
#include <optional>
#include <string>

class Engine;

namespace MediaGate {
// Start-up: the engine's gate and media-in slots call these.
void install();

void gate(Engine& engine);
// Starts the media of the visible sources that `to` has and `from` has not.
void mediaIn(Engine& engine, const std::string& from, const std::string& to);

struct State {
  bool playing = false;
  double time = 0, duration = 0, inPt = 0, outPt = 0;
  bool ended = false;
};
bool mediaPlaying(Engine& engine, const std::string& id);
// "play", "pause", "restart", "air", "loop", "take"; other words do nothing.
void mediaCmd(Engine& engine, const std::string& id, const std::string& command);
std::optional<State> mediaState(Engine& engine, const std::string& id);
void mediaSeek(Engine& engine, const std::string& id, double to);
void setVidPoints(Engine& engine, const std::string& id, std::optional<double> in, std::optional<double> out);
}  // namespace MediaGate
