#pragma once
// What the engine reads and drives of a video file's picture beyond `Picture`: its spec and
// span, the in/out-point check of the tick, the sleep of a hidden view side, and the state
// the reports print. The video sources implement it.
#include <string>

#include "Engine/Picture.h"
#include "Model/Source.h"

class VideoPicture : public Picture {
 public:
  VideoPicture* video() override { return this; }

  virtual const Source& spec() const = 0;
  virtual void setSpec(const Source& spec) = 0;
  // Applies the spec's in and out points to the player.
  virtual void applySpan() = 0;
  // Keeps a playing video within its in and out points.
  virtual void checkPoints() = 0;
  // Pauses and resumes the player without changing what the show asked of it.
  virtual void pause() = 0;
  virtual void resume() = 0;
  // The player's rate; 0 when it is not playing.
  virtual double rate() const = 0;

  bool holdAtEnd = false;
  bool asleep = false;
  bool wasPlaying = false;
  bool parked = false;
  bool manual = false;
  double lastTime = 0;
  double avLag = 0;
  std::string lagDebug;
  long framesDecoded = 0;
};
