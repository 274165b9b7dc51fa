#pragma once
// The music bed of a music channel: its track list and player. The music subsystem provides
// it; until then music channels have none and the music actions act on the channel's gain.
class MusicBed {
 public:
  enum class Command { play, pause, next, previous, toggle };
  virtual ~MusicBed() = default;
  virtual int tracks() const = 0;
  // The bed is playing or about to.
  virtual bool wantPlay() const = 0;
  virtual void run(Command command) = 0;
};
