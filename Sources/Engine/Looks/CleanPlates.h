#pragma once
// Clean plates of chroma keys: stills of the empty set whose colour the key removes pixel by
// pixel. A layer's key names a plate id ("plate") and carries the picture as a data URL
// ("plateData"). The text comes from show files, so it is decoded (size-capped) off the main
// thread; a text is decoded once, and a changed text for the same id replaces the plate once
// decoded. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "Helpers/Dictionary.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/GpuTexture.h"

class CleanPlates {
 public:
  static CleanPlates& shared();
  // The plate of a key's settings, or null (none named, switched off, not decoded yet or bad).
  TexturePtr plate(const json& key);
  // Waits for queued decodes and delivers their results (tests and scripts).
  bool settle(double seconds);

 private:
  CleanPlates();
  SerialQueue queue_{"clean-plates"};
  std::map<std::string, TexturePtr> plates_;
  std::map<std::string, size_t> tried_;  // id -> hash of the last data text decoded or tried
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
