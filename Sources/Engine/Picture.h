#pragma once
// What the engine asks of a source's picture. Every picture the engine holds implements this
// (videos, stills, cameras, network and card inputs, screens, painted and remote sources).
// Pictures are compared by object identity; one picture may stand under several source ids
// (a camera shot shares its camera's picture). All calls come on the main thread.
#include <memory>
#include <string>

#include "Platform/Gpu/GpuTexture.h"

class VideoPicture;

class Picture {
 public:
  virtual ~Picture() = default;

  // The current texture; nothing until a first frame arrived.
  virtual TexturePtr texture() const = 0;
  // Once per engine frame: turns the newest pending frame into `texture`.
  virtual void update(double hostTime) {}
  // Start playing (from the in point when `fromIn`); only pictures that play override it.
  virtual void play(bool fromIn) {}
  // The picture is no longer shown.
  virtual void park() {}
  // The source's follow level (audio follows video), 0 to 1.
  float level = 1;

  // Frame-pushing pictures (the live-source base) answer true and start and stop delivering
  // frames when the engine needs them; `status` is their state text ("" when nothing to say).
  virtual bool live() const { return false; }
  virtual void start() {}
  virtual void stop() {}
  virtual std::string status() const { return {}; }

  // A picture of a video file answers itself; the engine's media checks and reports use it.
  virtual VideoPicture* video() { return nullptr; }
  // A camera capture answers the number of sources that use it; others answer -1.
  virtual int cameraUsers() const { return -1; }
};

using PicturePtr = std::shared_ptr<Picture>;
