#pragma once
// The NDI runtime, found and bound at run time. The program does not carry the runtime: it is
// looked for as libndi.so.6, then libndi.so.5, in /usr/local/lib, /usr/lib and the loader's
// own search, bound by name and initialised once per process. Without it every NDI feature
// reports that the runtime is missing. A test run may name a stand-in library in VL_NDI_LIB;
// other runs never load it.
#include <optional>
#include <string>
#include <vector>

#include "Platform/Ndi/NdiTypes.h"

namespace Ndi {

struct Lib {
  void* handle = nullptr;
  Instance (*findCreate)(const FindCreate*) = nullptr;
  void (*findDestroy)(Instance) = nullptr;
  bool (*findWait)(Instance, uint32_t timeoutMs) = nullptr;
  const SourceRef* (*findGet)(Instance, uint32_t* count) = nullptr;
  Instance (*recvCreate)(const RecvCreateV3*) = nullptr;
  void (*recvDestroy)(Instance) = nullptr;
  FrameType (*captureV3)(Instance, VideoFrameV2*, AudioFrameV3*, MetadataFrame*, uint32_t) = nullptr;  // optional
  FrameType (*captureV2)(Instance, VideoFrameV2*, AudioFrameV2*, MetadataFrame*, uint32_t) = nullptr;
  void (*freeVideoV2)(Instance, const VideoFrameV2*) = nullptr;
  void (*freeAudioV3)(Instance, const AudioFrameV3*) = nullptr;  // optional
  void (*freeAudioV2)(Instance, const AudioFrameV2*) = nullptr;
  int (*noConnections)(Instance) = nullptr;

  // The first of `paths` that opens, binds every required function and initialises; none
  // when no candidate does. A candidate that opens but fails is closed and the next tried.
  static std::optional<Lib> open(const std::vector<std::string>& paths);
  // Where the runtime is looked for, in order.
  static std::vector<std::string> searchPaths();

  // A receiver for the named source (and address, when not empty), asking for BGRX/BGRA
  // pictures at the highest bandwidth without fields. A source known only by its address is
  // reached by the address alone. None when both are empty or the runtime refuses.
  Instance connect(const std::string& name, const std::string& url) const;
};

// Lets VL_NDI_LIB name the runtime: called at start-up of a test run, before the first `lib`.
void allowTestLibrary();

// The process-wide runtime, decided on first use from any thread; never unloaded or retried.
const Lib* lib();

// The five sender functions, looked up in the runtime's handle on first use. None when the
// runtime is missing or lacks any of them.
struct Send {
  Instance (*create)(const SendCreate*) = nullptr;
  void (*destroy)(Instance) = nullptr;
  void (*videoAsync)(Instance, const VideoFrameV2*) = nullptr;
  void (*audio)(Instance, const AudioFrameV2*) = nullptr;
  int (*connections)(Instance, uint32_t timeoutMs) = nullptr;

  static std::optional<Send> bind(const Lib& lib);
};
const Send* send();

}  // namespace Ndi
