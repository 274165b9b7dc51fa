#pragma once
// The mixer's part of the show store's host: its record of the show, its channels' settings for
// the sources they play, and its change list. Filled at start-up beside the engine's part.
class AudioEngine;

namespace AudioShowHost {
// The mixer is kept until exit (start-up passes the shared one).
void fill(AudioEngine& mixer);
}  // namespace AudioShowHost
