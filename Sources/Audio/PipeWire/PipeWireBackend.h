#pragma once
// The sound server backend of the AudioDevice layer: one connection with its own loop thread,
// a live mirror of the server's registry (every audio node, outputs and inputs, with the
// node name as the stable uid and the object serial as the id; each card's form factor and
// active port; the default output from the "default" metadata), and output streams of 48 kHz
// planar float stereo on the node chosen by target.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/AudioDevice/AudioDevice.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_registry;

class PipeWireBackend : public AudioBackend {
 public:
  // Connects to the user's sound server; none (with `error`) when no server answers.
  static std::unique_ptr<PipeWireBackend> connect(std::string& error);
  ~PipeWireBackend() override;

  std::string name() const override { return "pipewire"; }
  std::vector<AudioDevice> devices() override;
  std::string defaultOutput() override;
  std::unique_ptr<AudioOutput> open(const std::string& uid, AudioRender render, std::string& error) override;

  struct Impl;

 private:
  PipeWireBackend() = default;
  std::unique_ptr<Impl> impl_;
};
