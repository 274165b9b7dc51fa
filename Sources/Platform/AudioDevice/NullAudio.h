#pragma once
// The built-in output used when no sound server answers (and with VL_AUDIO_BACKEND=null): one
// device that plays nowhere, pulled at exactly 48 kHz by a thread paced on the monotonic
// clock, so the mixer, its taps and its meters run as with a real device.
#include <atomic>
#include <thread>

#include "Platform/AudioDevice/AudioDevice.h"

class NullAudioBackend : public AudioBackend {
 public:
  static constexpr const char* kUid = "null";
  static constexpr int kPeriod = 1024;
  std::string name() const override { return "null"; }
  std::vector<AudioDevice> devices() override;
  std::string defaultOutput() override { return kUid; }
  std::unique_ptr<AudioOutput> open(const std::string& uid, AudioRender render, std::string& error) override;

  // Tests: outputs stop pulling slices (as a device that stalls after a wake) while set.
  static std::atomic<bool>& stalled();
};
