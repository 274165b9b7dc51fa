// An output stream on the sound server: 48 kHz planar float stereo, pulled by the server.
// The process callback runs on the server library's real-time data thread, outside the loop
// lock, so the main thread listing devices under that lock never holds the render up. `stop`
// disconnects the stream, which waits for the data thread, so once it returns no callback
// runs or can start.
#include <pipewire/pipewire.h>
#include "Platform/AudioDevice/PipeWireStereo.h"

#include <algorithm>
#include <ctime>

#include "Audio/PipeWire/PipeWireImpl.h"

namespace {
constexpr int kMaxFrames = 8192;

double monotonic() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

class PipeWireOutput : public AudioOutput {
 public:
  PipeWireOutput(pw_thread_loop* loop, std::string device, AudioRender render)
      : loop_(loop), device_(std::move(device)), render_(std::move(render)) {}
  ~PipeWireOutput() override { stop(); }

  bool start(pw_core* core, std::string& error) {
    static const pw_stream_events events = [] {
      pw_stream_events e{};
      e.version = PW_VERSION_STREAM_EVENTS;
      e.process = onProcess;
      return e;
    }();
    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                                             PW_KEY_MEDIA_ROLE, "Production", PW_KEY_NODE_NAME, "varnlight.mixer",
                                             PW_KEY_NODE_DESCRIPTION, "Varnlight Native", PW_KEY_NODE_LATENCY, "1024/48000",
                                             PW_KEY_APP_NAME, "Varnlight Native", nullptr);
    if (!device_.empty()) pw_properties_set(props, PW_KEY_TARGET_OBJECT, device_.c_str());
    pw_thread_loop_lock(loop_);
    stream_ = pw_stream_new(core, "Varnlight Native", props);
    if (!stream_) {
      pw_thread_loop_unlock(loop_);
      error = "no stream";
      return false;
    }
    pw_stream_add_listener(stream_, &listener_, &events, this);
    uint8_t buffer[1024];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    const spa_pod* params[1] = {pipeWireStereo(b)};
    int res = pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                                pw_stream_flags(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS), params, 1);
    pw_thread_loop_unlock(loop_);
    if (res < 0) {
      error = "the stream would not connect";
      stop();
      return false;
    }
    return true;
  }

  void stop() override {
    if (!stream_) return;
    pw_thread_loop_lock(loop_);
    spa_hook_remove(&listener_);
    pw_stream_disconnect(stream_);
    pw_stream_destroy(stream_);
    stream_ = nullptr;
    pw_thread_loop_unlock(loop_);
  }

  double latency() const override { return 1024.0 / 48000.0 + 0.006; }
  std::string device() const override { return device_; }

 private:
  static void onProcess(void* data) { static_cast<PipeWireOutput*>(data)->process(); }

  void process() {
    pw_buffer* b = pw_stream_dequeue_buffer(stream_);
    if (!b) return;
    spa_buffer* buf = b->buffer;
    if (buf->n_datas >= 2 && buf->datas[0].data && buf->datas[1].data) {
      uint32_t n = std::min(buf->datas[0].maxsize, buf->datas[1].maxsize) / sizeof(float);
      if (b->requested) n = std::min<uint32_t>(n, uint32_t(b->requested));
      n = std::min<uint32_t>(n, kMaxFrames);
      // The graph cycle's own time: steady, where the moment this callback runs wobbles.
      pw_time t{};
      double host = pw_stream_get_time_n(stream_, &t, sizeof t) == 0 && t.now > 0 ? double(t.now) * 1e-9 : monotonic();
      render_(static_cast<float*>(buf->datas[0].data), static_cast<float*>(buf->datas[1].data), int(n), host);
      for (int c = 0; c < 2; ++c) {
        buf->datas[c].chunk->offset = 0;
        buf->datas[c].chunk->stride = sizeof(float);
        buf->datas[c].chunk->size = n * sizeof(float);
      }
    }
    pw_stream_queue_buffer(stream_, b);
  }

  pw_thread_loop* loop_;
  std::string device_;
  AudioRender render_;
  pw_stream* stream_ = nullptr;
  spa_hook listener_{};
};
}  // namespace

std::unique_ptr<AudioOutput> PipeWireBackend::open(const std::string& uid, AudioRender render, std::string& error) {
  if (impl_->broken) {
    error = "the sound server went away";
    return nullptr;
  }
  auto out = std::make_unique<PipeWireOutput>(impl_->loop, uid, std::move(render));
  if (!out->start(impl_->core, error)) return nullptr;
  return out;
}
