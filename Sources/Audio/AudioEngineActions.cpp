// The mixer operations behind the audio actions: the host's microphone switch and the music
// bed's play, pause, steps and volume.
#include <cmath>

#include "Audio/AudioEngine.h"
#include "Model/AppSettings.h"

void AudioEngine::toggleMic() {
  bool muted = AppSettings::shared().uiBool("micMuted", false);
  AppSettings::shared().set({"ui", "micMuted"}, json(!muted));
  applyMicMute();
  if (toastGuess) toastGuess(muted ? "Microphone on" : "Microphone muted");
}

AudioEngine::ChannelPtr AudioEngine::musicBed() const {
  for (auto& c : channels)
    if (c->kind == AudioChannel::Kind::music && !c->hidden) return c;
  return nullptr;
}

void AudioEngine::musicCmd(const std::string& id, MusicBed::Command command) {
  auto c = channel(id);
  if (c && c->bed) c->bed->run(command);
  notify();
}

void AudioEngine::quickMusic() {
  auto c = musicBed();
  if (c && c->bed && c->bed->tracks() > 0) {
    musicCmd(c->id, c->bed->wantPlay() ? MusicBed::Command::pause : MusicBed::Command::play);
    return;
  }
  // Nothing to play: the channel's dialog lets the operator add music.
  if (c && openChannelSheet) openChannelSheet(c->id);
}

void AudioEngine::musicStep(bool up) {
  auto c = musicBed();
  if (!c) return;
  double g = c->gain;
  double step = std::round(g * 20);  // halves away from zero
  double next = up ? std::max(g, std::min((step + 1) / 20, 1.9952623149688795)) : std::max((step - 1) / 20, 0.0);
  setGain(c->id, next);
  notify();
}
