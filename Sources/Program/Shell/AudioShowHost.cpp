#include "Program/Shell/AudioShowHost.h"

#include "Audio/AudioEngine.h"
#include "Model/ShowHost.h"

namespace AudioShowHost {
void fill(AudioEngine& mixer) {
  auto& h = ShowStore::host();
  // Until the mixer has been given a show its record is its defaults: the show keeps its own.
  h.audioJSON = [&mixer]() -> json {
    return mixer.loads > 0 ? mixer.audioJSON() : json();
  };
  // Channels the mixer adds for itself (players, pads) are not a source's sound.
  h.audioChannel = [&mixer](const std::string& sourceId) -> std::optional<json> {
    auto c = mixer.channel(sourceId);
    if (!c || c->external) return std::nullopt;
    return json{{"mic", c->kind == AudioChannel::Kind::mic}, {"gain", c->gain}, {"mute", c->mute}, {"fx", c->fx}};
  };
  h.onAudioChange = [&mixer](std::function<void()> fn) { mixer.onChange.push_back(std::move(fn)); };
}
}  // namespace AudioShowHost
