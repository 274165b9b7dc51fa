// Program sound from PipeWire: the registry is mirrored on the loop thread (playback stream
// nodes with their process id, ports with their node, direction and channel), and every output
// port of a wanted node is linked to our capture stream's input port of the same channel (a
// mono or centre port to both). The server mixes what several links bring into one port. The
// links belong to our connection, so they go when we disconnect.
#include "Platform/ScreenCapture/AppSound.h"

#include <pipewire/pipewire.h>
#include "Platform/AudioDevice/PipeWireStereo.h"
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {
using ScreenCapture::AppSound;

std::string prop(const spa_dict* props, const char* key) {
  const char* v = props ? spa_dict_lookup(props, key) : nullptr;
  return v ? v : "";
}

class PipeWireAppSound : public AppSound {
 public:
  PipeWireAppSound(std::vector<uint32_t> pids, Write write) : pids_(pids.begin(), pids.end()), write_(std::move(write)) {}
  ~PipeWireAppSound() override {
    if (loop_) pw_thread_loop_stop(loop_);
    // No event may reach a half-torn instance (a stream that disconnects reports its state).
    if (stream_) spa_hook_remove(&streamListener_);
    if (registry_) spa_hook_remove(&registryListener_);
    for (auto& [port, link] : links_) pw_proxy_destroy(link);
    for (auto& [id, n] : nodes_)
      if (n.proxy) pw_proxy_destroy(n.proxy);
    if (stream_) pw_stream_destroy(stream_);
    if (registry_) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    if (core_) pw_core_disconnect(core_);
    if (context_) pw_context_destroy(context_);
    if (loop_) pw_thread_loop_destroy(loop_);
  }
  int streams() const override { return linkedNodes_.load(); }

  bool start(std::string& error) {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("vl-screen-sound", nullptr);
    if (!loop_) return error = "no sound server loop", false;
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (!context_) return error = "no sound server context", false;
    pw_thread_loop_lock(loop_);
    bool ok = pw_thread_loop_start(loop_) == 0 && connect(error);
    pw_thread_loop_unlock(loop_);
    return ok;
  }

 private:
  // A playback stream's process: the one its properties name (a sound-server compatibility
  // layer names its own client's program there), else its client's.
  struct Node {
    uint32_t pid = 0, client = 0;
    bool playback = false;
    pw_proxy* proxy = nullptr;  // bound to read its full properties
    spa_hook listener{};
    PipeWireAppSound* owner = nullptr;
    uint32_t id = 0;
  };
  struct Port {
    uint32_t node = 0;
    bool output = false;
    std::string channel;
  };

  bool connect(std::string& error) {
    core_ = pw_context_connect(context_, nullptr, 0);
    if (!core_) return error = "the sound server is not running", false;
    registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
    static const pw_registry_events registryEvents = [] {
      pw_registry_events e{};
      e.version = PW_VERSION_REGISTRY_EVENTS;
      e.global = [](void* self, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props) {
        static_cast<PipeWireAppSound*>(self)->added(id, type, props);
      };
      e.global_remove = [](void* self, uint32_t id) { static_cast<PipeWireAppSound*>(self)->removed(id); };
      return e;
    }();
    pw_registry_add_listener(registry_, &registryListener_, &registryEvents, this);

    static const pw_stream_events streamEvents = [] {
      pw_stream_events e{};
      e.version = PW_VERSION_STREAM_EVENTS;
      e.process = [](void* self) { static_cast<PipeWireAppSound*>(self)->process(); };
      e.state_changed = [](void* self, pw_stream_state, pw_stream_state, const char*) {
        auto* s = static_cast<PipeWireAppSound*>(self);
        s->own_ = pw_stream_get_node_id(s->stream_);
        s->relink();
      };
      return e;
    }();
    // Not connected by the session manager: the links made here are its only inputs.
    stream_ = pw_stream_new(core_, "Varnlight screen sound",
                            pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture", PW_KEY_MEDIA_ROLE, "Production",
                                              PW_KEY_NODE_NAME, "varnlight-screen-sound", PW_KEY_NODE_AUTOCONNECT, "false", nullptr));
    if (!stream_) return error = "the capture stream could not be made", false;
    pw_stream_add_listener(stream_, &streamListener_, &streamEvents, this);
    uint8_t buffer[512];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(buffer, sizeof buffer);
    const spa_pod* params[1] = {pipeWireStereo(b)};
    if (pw_stream_connect(stream_, PW_DIRECTION_INPUT, PW_ID_ANY, PW_STREAM_FLAG_MAP_BUFFERS, params, 1) < 0)
      return error = "the capture stream could not be connected", false;
    return true;
  }

  // Loop thread.
  void added(uint32_t id, const char* type, const spa_dict* props) {
    if (std::strcmp(type, PW_TYPE_INTERFACE_Client) == 0) {
      uint32_t pid = number(props, PW_KEY_APP_PROCESS_ID);
      clients_[id] = pid ? pid : number(props, PW_KEY_SEC_PID);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
      Node& n = nodes_[id];
      n.playback = prop(props, PW_KEY_MEDIA_CLASS) == "Stream/Output/Audio";
      n.client = number(props, PW_KEY_CLIENT_ID);
      n.owner = this, n.id = id;
      if (n.playback) watch(n);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Port) == 0) {
      if (prop(props, PW_KEY_PORT_MONITOR) == "true") return;
      Port p;
      p.node = number(props, PW_KEY_NODE_ID);
      p.output = prop(props, PW_KEY_PORT_DIRECTION) == "out";
      p.channel = prop(props, PW_KEY_AUDIO_CHANNEL);
      ports_[id] = p;
    } else {
      return;
    }
    relink();
  }

  static uint32_t number(const spa_dict* props, const char* key) {
    return static_cast<uint32_t>(std::strtoul(prop(props, key).c_str(), nullptr, 10));
  }

  void watch(Node& n) {
    static const pw_node_events events = [] {
      pw_node_events e{};
      e.version = PW_VERSION_NODE_EVENTS;
      e.info = [](void* data, const pw_node_info* info) {
        auto* node = static_cast<Node*>(data);
        if (uint32_t pid = info && info->props ? number(info->props, PW_KEY_APP_PROCESS_ID) : 0; pid && pid != node->pid) {
          node->pid = pid;
          node->owner->relink();
        }
      };
      return e;
    }();
    n.proxy = static_cast<pw_proxy*>(pw_registry_bind(registry_, n.id, PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, 0));
    if (n.proxy) pw_node_add_listener(reinterpret_cast<pw_node*>(n.proxy), &n.listener, &events, &n);
  }

  uint32_t pidOf(const Node& n) const {
    if (n.pid) return n.pid;
    auto c = clients_.find(n.client);
    return c == clients_.end() ? 0 : c->second;
  }

  void removed(uint32_t id) {
    clients_.erase(id);
    if (auto n = nodes_.find(id); n != nodes_.end()) {
      if (n->second.proxy) pw_proxy_destroy(n->second.proxy);
      nodes_.erase(n);
    }
    if (ports_.erase(id)) {
      // The server dropped the links of a gone port; our handles to them go too.
      for (auto it = links_.begin(); it != links_.end();)
        if (it->first.first == id || it->first.second == id) {
          pw_proxy_destroy(it->second);
          it = links_.erase(it);
        } else {
          ++it;
        }
      count();
    }
  }

  bool wanted(uint32_t node) const {
    auto it = nodes_.find(node);
    if (it == nodes_.end() || !it->second.playback) return false;
    const uint32_t pid = pidOf(it->second);
    if (pid == 0 || pid == static_cast<uint32_t>(::getpid())) return false;  // never our own sound
    return pids_.empty() || pids_.count(pid);
  }

  // Every output port of a wanted node linked to our input of its channel.
  void relink() {
    if (own_ == SPA_ID_INVALID) return;
    std::map<std::string, uint32_t> inputs;
    for (const auto& [id, p] : ports_)
      if (p.node == own_ && !p.output) inputs[p.channel] = id;
    if (inputs.empty()) return;
    for (const auto& [id, p] : ports_) {
      if (!p.output || !wanted(p.node)) continue;
      std::vector<std::string> to;
      if (p.channel == "FL" || p.channel == "FR") to = {p.channel};
      else if (p.channel == "MONO" || p.channel == "FC" || p.channel.empty()) to = {"FL", "FR"};
      for (const std::string& c : to) {
        auto in = inputs.find(c);
        if (in == inputs.end() || links_.count({id, in->second})) continue;
        pw_properties* props = pw_properties_new(nullptr, nullptr);
        pw_properties_setf(props, PW_KEY_LINK_OUTPUT_NODE, "%u", p.node);
        pw_properties_setf(props, PW_KEY_LINK_OUTPUT_PORT, "%u", id);
        pw_properties_setf(props, PW_KEY_LINK_INPUT_NODE, "%u", own_);
        pw_properties_setf(props, PW_KEY_LINK_INPUT_PORT, "%u", in->second);
        auto* link = static_cast<pw_proxy*>(
            pw_core_create_object(core_, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &props->dict, 0));
        pw_properties_free(props);
        if (link) links_[{id, in->second}] = link;
      }
    }
    count();
  }

  void count() {
    std::set<uint32_t> nodes;
    for (const auto& [ports, link] : links_)
      if (auto it = ports_.find(ports.first); it != ports_.end()) nodes.insert(it->second.node);
    linkedNodes_ = static_cast<int>(nodes.size());
  }

  void process() {
    pw_buffer* b = pw_stream_dequeue_buffer(stream_);
    if (!b) return;
    spa_buffer* buf = b->buffer;
    const float* planes[2] = {nullptr, nullptr};
    uint32_t bytes = UINT32_MAX;
    for (uint32_t i = 0; i < 2 && i < buf->n_datas; ++i) {
      const spa_data& d = buf->datas[i];
      if (!d.data || !d.chunk || d.chunk->offset > d.maxsize) break;
      planes[i] = reinterpret_cast<const float*>(static_cast<const uint8_t*>(d.data) + d.chunk->offset);
      bytes = std::min({bytes, d.chunk->size, d.maxsize - d.chunk->offset});
    }
    if (planes[1] && bytes / sizeof(float) > 0) write_(planes, static_cast<int>(bytes / sizeof(float)), 48000);
    pw_stream_queue_buffer(stream_, b);
  }

  const std::set<uint32_t> pids_;
  const Write write_;
  pw_thread_loop* loop_ = nullptr;
  pw_context* context_ = nullptr;
  pw_core* core_ = nullptr;
  pw_registry* registry_ = nullptr;
  pw_stream* stream_ = nullptr;
  spa_hook registryListener_{}, streamListener_{};
  // Loop thread.
  uint32_t own_ = SPA_ID_INVALID;
  std::map<uint32_t, Node> nodes_;  // a node's listener points at its entry: never copied
  std::map<uint32_t, uint32_t> clients_;  // client id → process id
  std::map<uint32_t, Port> ports_;
  std::map<std::pair<uint32_t, uint32_t>, pw_proxy*> links_;  // (their port, our port)
  std::atomic<int> linkedNodes_{0};
};
}  // namespace

std::unique_ptr<AppSound> AppSound::open(std::vector<uint32_t> pids, Write write, std::string& error) {
  auto sound = std::make_unique<PipeWireAppSound>(std::move(pids), std::move(write));
  if (!sound->start(error)) return nullptr;
  return sound;
}
