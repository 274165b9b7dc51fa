#include "Platform/Ndi/NdiLib.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace Ndi {
namespace {
std::atomic<bool> testLibrary{false};

template <typename F>
bool bindFn(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}
}  // namespace

void allowTestLibrary() { testLibrary.store(true); }

std::vector<std::string> Lib::searchPaths() {
  std::vector<std::string> paths;
  const char* test = std::getenv("VL_NDI_LIB");
  if (testLibrary.load() && test && *test) paths.emplace_back(test);
  for (const char* file : {"libndi.so.6", "libndi.so.5"}) {
    paths.push_back(std::string("/usr/local/lib/") + file);
    paths.push_back(std::string("/usr/lib/") + file);
    paths.emplace_back(file);  // the loader's own search
  }
  return paths;
}

std::optional<Lib> Lib::open(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) continue;
    Lib l;
    l.handle = h;
    bool (*initialize)() = nullptr;
    bool ok = bindFn(h, "NDIlib_initialize", initialize) && bindFn(h, "NDIlib_find_create_v2", l.findCreate) &&
              bindFn(h, "NDIlib_find_destroy", l.findDestroy) &&
              bindFn(h, "NDIlib_find_wait_for_sources", l.findWait) &&
              bindFn(h, "NDIlib_find_get_current_sources", l.findGet) &&
              bindFn(h, "NDIlib_recv_create_v3", l.recvCreate) && bindFn(h, "NDIlib_recv_destroy", l.recvDestroy) &&
              bindFn(h, "NDIlib_recv_capture_v2", l.captureV2) &&
              bindFn(h, "NDIlib_recv_free_video_v2", l.freeVideoV2) &&
              bindFn(h, "NDIlib_recv_free_audio_v2", l.freeAudioV2) &&
              bindFn(h, "NDIlib_recv_get_no_connections", l.noConnections);
    if (!ok || !initialize()) {
      dlclose(h);
      continue;
    }
    bindFn(h, "NDIlib_recv_capture_v3", l.captureV3);
    bindFn(h, "NDIlib_recv_free_audio_v3", l.freeAudioV3);
    return l;
  }
  return std::nullopt;
}

Instance Lib::connect(const std::string& name, const std::string& url) const {
  if (name.empty() && url.empty()) return nullptr;
  RecvCreateV3 c;
  c.source.name = name.empty() ? nullptr : name.c_str();
  c.source.url = url.empty() ? nullptr : url.c_str();
  c.colorFormat = kColorBGRXBGRA;
  c.bandwidth = kBandwidthHighest;
  c.allowVideoFields = false;
  c.recvName = "Varnlight Native";
  return recvCreate(&c);
}

const Lib* lib() {
  static const std::optional<Lib> once = Lib::open(Lib::searchPaths());
  return once ? &*once : nullptr;
}

std::optional<Send> Send::bind(const Lib& l) {
  Send s;
  bool ok = bindFn(l.handle, "NDIlib_send_create", s.create) && bindFn(l.handle, "NDIlib_send_destroy", s.destroy) &&
            bindFn(l.handle, "NDIlib_send_send_video_async_v2", s.videoAsync) &&
            bindFn(l.handle, "NDIlib_send_send_audio_v2", s.audio) &&
            bindFn(l.handle, "NDIlib_send_get_no_connections", s.connections);
  if (!ok) return std::nullopt;
  return s;
}

const Send* send() {
  static const std::optional<Send> once = lib() ? Send::bind(*lib()) : std::nullopt;
  return once ? &*once : nullptr;
}

}  // namespace Ndi
