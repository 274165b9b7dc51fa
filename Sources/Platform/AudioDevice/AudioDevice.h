#pragma once
// The sound devices of the computer and the one output stream the mixer plays through.
// Callers use this layer, never a sound server directly, so another backend (or the built-in
// null device) can stand in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One device (for a sound server: one node). `uid` is stable across runs; `id` is not.
struct AudioDevice {
  uint32_t id = 0;
  std::string uid;
  std::string name;
  bool builtIn = false;
  bool output = false;
  bool input = false;
  std::string formFactor;  // "internal", "speaker", "headphone", "headset", "hdmi"… or empty
  std::string activePort;  // name and description of the active output port, or empty
};

// Fills one slice of 48 kHz planar float stereo; runs on the device's real-time thread.
// `hostTime` is monotonic seconds of the slice at the device, 0 when unknown; it is heard the
// output's `latency()` later.
using AudioRender = std::function<void(float* left, float* right, int frames, double hostTime)>;

// One open output stream.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Returns only when no render call is running and none can start.
  virtual void stop() = 0;
  // Output latency in seconds.
  virtual double latency() const = 0;
  // The uid of the device it plays on.
  virtual std::string device() const = 0;
};

// A sound system: its device list and outputs opened on it.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;
  // Every device, outputs and inputs (main thread).
  virtual std::vector<AudioDevice> devices() = 0;
  // The uid of the default output, or empty.
  virtual std::string defaultOutput() = 0;
  // Opens a stream on the device with `uid` (the default output when empty). On failure
  // returns none and fills `error`.
  virtual std::unique_ptr<AudioOutput> open(const std::string& uid, AudioRender render, std::string& error) = 0;
  // Called on the main thread after the device list or the default output changed.
  std::vector<std::function<void()>> onChange;
};

namespace AudioDevices {
// The output devices of a backend.
std::vector<AudioDevice> outputs(AudioBackend& backend);
// The uid of the physical device behind a stream uid (the mixer compares microphones and the
// monitor with it).
std::string hardware(const std::string& uid);
// Loudspeaker (rather than headphones), and the computer's own speakers, from the device's
// name, form factor and active port.
struct Kind {
  bool speakers = false;
  bool own = false;
};
Kind classify(const AudioDevice& device, bool listed);
}  // namespace AudioDevices
