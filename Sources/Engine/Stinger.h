#pragma once
// The stinger player as the engine drives it through a stinger transition. The graphics side
// owns the player and hands it over through `EngineLinks::stinger`.
#include <optional>
#include <string>

#include "Platform/Gpu/GpuTexture.h"

class Stinger {
 public:
  virtual ~Stinger() = default;
  // Starts the clip when it is ready; false (and nothing happens) otherwise.
  virtual bool start() = 0;
  virtual void stop() = 0;
  virtual bool playing() const = 0;
  virtual bool seeking() const = 0;
  // Play position in milliseconds (0 without a player).
  virtual double positionMs() const = 0;
  virtual double cutPointMs() const = 0;
  virtual bool finished() const = 0;
  virtual std::string name() const = 0;
  // The clip's length in milliseconds, none while it is not known.
  virtual std::optional<double> durationMs() const { return std::nullopt; }
  // The clip's current frame, drawn over program while it plays.
  virtual TexturePtr texture() const { return nullptr; }
};
