#pragma once
// The program picture and mix published on the local network as one NDI source. The sender
// exists only while the output runs and the NDI output is switched on; the picture is converted
// to UYVY on the GPU in the engine's command buffer and handed to the runtime's asynchronous
// send once the GPU is done; program sound goes out as planar float.
//
// Threads: `sync`, `setEnabled`, `frame` and `connections` on the main thread; `audio` on the
// "Program audio" thread. `lock_` is held for every use of the sender, the held frame and the
// audio scratch, so a sender is never destroyed while something is sent with it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Platform/Ndi/NdiLib.h"

using json = nlohmann::json;
class CommandBuffer;
class AvFramePool;
class GpuTexture;
class OutputSettings;
class ProgramConverter;
struct AVFrame;

class NDIOutput {
 public:
  static constexpr const char* kDefaultName = "Varnlight Native Program";
  // `send` none: the runtime (or one of its send functions) is missing.
  explicit NDIOutput(OutputSettings& settings, const Ndi::Send* send = Ndi::send());
  ~NDIOutput();

  // The record's trimmed name; the default for an empty one or the earlier default.
  static std::string sendName(const json& record);
  std::string sendName() const;
  // Stores "enabled" (and a new name when given), then syncs with the output's state.
  void setEnabled(bool on, const std::optional<std::string>& name, bool running);
  // Creates, keeps or destroys the sender for the wanted state.
  void sync(bool running);
  int connections();

  // One paced output frame of the program.
  void frame(GpuTexture& program, ProgramConverter& converter, CommandBuffer& cb);
  // Hands a converted UYVY frame to the sender (the GPU completion; tests call it directly).
  void sendPicture(std::shared_ptr<AVFrame> picture);
  void audio(const AudioChunk& chunk);

  bool active() const { return active_.load(); }
  const std::string& status() const { return status_; }
  std::function<void()> onChange;

 private:
  OutputSettings& settings_;
  const Ndi::Send* send_;
  std::mutex lock_;
  Ndi::Instance sender_ = nullptr;
  std::string name_;
  std::shared_ptr<AVFrame> held_;  // read by the runtime until the next frame replaces it
  std::shared_ptr<AvFramePool> pool_;
  std::vector<float> planar_ = std::vector<float>(4096, 0.0f);
  std::atomic<bool> active_{false};
  std::string status_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
