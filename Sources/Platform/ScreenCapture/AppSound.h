#pragma once
// Other programs' sound, for a screen capture that carries it: their playback streams on the
// PipeWire sound server, linked into one capture stream of ours, which mixes them. Either the
// programs with the given process ids (a window's or an application's), or every program but
// this one (a display); streams that start later are linked as they appear. This program's
// own sound is never taken back.
//
// Threads: `open` and the destructor on any one thread; `write` runs on the server loop's
// thread with 48 kHz planar float stereo.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ScreenCapture {
class AppSound {
 public:
  using Write = std::function<void(const float* const* planes, int frames, double rate)>;
  // None when the sound server cannot be reached or the stream cannot be made; `error` says why.
  static std::unique_ptr<AppSound> open(std::vector<uint32_t> pids, Write write, std::string& error);
  virtual ~AppSound() = default;
  // The program streams linked in now.
  virtual int streams() const = 0;
};
}  // namespace ScreenCapture
