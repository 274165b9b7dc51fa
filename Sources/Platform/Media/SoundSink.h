#pragma once
// Where a media player's sound goes (the mixer's feed for the source). Called on the player's
// sound thread only, at the pace the file plays.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // `count` interleaved stereo 48 kHz float frames; the first one has media time `item` seconds
  // and is due at host time `host` on the player's clock (0: not known).
  virtual void write(const float* frames, int count, double item, double host) = 0;
  // How far ahead of the clock the consumer takes sound (its output's latency, seconds): the
  // player hands sound over that much earlier on top of its own lead.
  virtual double readAhead() const { return 0; }
};
