#pragma once
// A channel's effect record (the untyped "fx" dictionary a show stores) and its translation
// into render-ready parameters. Everything that needs a logarithm, a trigonometric function
// or a dictionary lookup happens here, on the main thread.
#include <cstdint>
#include <optional>

#include "Audio/ChannelParams.h"
#include "Helpers/Dictionary.h"

namespace ChannelFx {
// The default effect record of a new channel (eighteen keys).
const json& studioFxDefault();
// The six-band equaliser seeded from the earlier flat keys of `fx` ("hpf", "low", "mid", "high").
json eqDefault(const json& fx);
// `studioFxDefault` with `given` laid over it, and a converted equaliser when the record has
// no "eq" with exactly six bands.
json merged(const json& given);

// What the parameters depend on besides the record.
struct Context {
  bool hears = true;          // heard on the monitor (the engine's routing rule)
  bool voiceAllowed = true;   // microphones and guests; media and music never clean voice
  bool hidden = false;
  bool fromMeeting = false;   // the channel's sound comes from a meeting: never sent back
  bool pvwTap = false;
  uint8_t mixMask = 0x01;
};
ChannelParams params(const json& fx, const Context& context);

// The channel's bands as (type, coefficients), one per "eq"/"bands" entry.
struct Band {
  EQBandType type;
  BiquadCoefs coefs;
  bool on;
  double gain;
};
std::vector<Band> bands(const json& fx);
// Strip badge: some effect changes the sound.
bool on(const json& fx);

// Limits for gains, trims and sends that come from show files, remotes and controls.
double gain(double v, double fallback = 1);       // 0…4
double trimDb(double v);                          // ±24 dB
}  // namespace ChannelFx
