#include "Audio/PipeWire/PipeWireBackend.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>
#include <spa/param/route.h>
#include <spa/pod/parser.h>
#include <spa/utils/result.h>

#include <cstring>
#include <list>

#include "Audio/PipeWire/PipeWireImpl.h"
#include "Helpers/Dictionary.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
const char* prop(const spa_dict* props, const char* key) {
  const char* v = props ? spa_dict_lookup(props, key) : nullptr;
  return v ? v : "";
}

uint32_t number(const char* text) {
  char* end = nullptr;
  unsigned long v = std::strtoul(text, &end, 10);
  return end && end != text && v <= 0xffffffffUL ? uint32_t(v) : 0;
}
}  // namespace

// Everything below runs on the loop thread, which holds the loop lock while it dispatches.
struct PipeWireBackend::Impl::Bound {
  Impl* impl = nullptr;
  uint32_t id = 0;
  pw_proxy* proxy = nullptr;
  spa_hook listener{};
};

void PipeWireBackend::Impl::changed() {
  if (announcePending.exchange(true)) return;
  Dispatch::main([alive = std::weak_ptr<Impl::Token>(token), this] {
    if (alive.expired()) return;
    announcePending = false;
    auto observers = owner->onChange;
    for (auto& fn : observers)
      if (fn) fn();
  });
}

static void onRoute(void* data, int, uint32_t id, uint32_t, uint32_t, const spa_pod* param) {
  auto* b = static_cast<PipeWireBackend::Impl::Bound*>(data);
  if (id != SPA_PARAM_Route || !param) return;
  uint32_t direction = 0;
  const char* name = nullptr;
  const char* description = nullptr;
  if (spa_pod_parse_object(param, SPA_TYPE_OBJECT_ParamRoute, nullptr, SPA_PARAM_ROUTE_direction, SPA_POD_Id(&direction),
                           SPA_PARAM_ROUTE_name, SPA_POD_String(&name), SPA_PARAM_ROUTE_description,
                           SPA_POD_OPT_String(&description)) < 0)
    return;
  if (direction != SPA_DIRECTION_OUTPUT) return;
  {
    std::lock_guard<std::mutex> hold(b->impl->mirror);
    b->impl->cards[b->id].port = std::string(name ? name : "") + " " + (description ? description : "");
  }
  b->impl->changed();
}

static const pw_device_events kDeviceEvents = [] {
  pw_device_events e{};
  e.version = PW_VERSION_DEVICE_EVENTS;
  e.param = onRoute;
  return e;
}();

static int onMetadata(void* data, uint32_t, const char* key, const char*, const char* value) {
  auto* b = static_cast<PipeWireBackend::Impl::Bound*>(data);
  if (!key || std::strcmp(key, "default.audio.sink") != 0) return 0;
  json v = json::parse(value ? value : "", nullptr, false);
  {
    std::lock_guard<std::mutex> hold(b->impl->mirror);
    b->impl->defaultSink = v.is_object() ? Dictionary::str(v, "name") : "";
  }
  b->impl->changed();
  return 0;
}

static const pw_metadata_events kMetadataEvents = [] {
  pw_metadata_events e{};
  e.version = PW_VERSION_METADATA_EVENTS;
  e.property = onMetadata;
  return e;
}();

static void onGlobal(void* data, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props) {
  auto* impl = static_cast<PipeWireBackend::Impl*>(data);
  if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
    std::string mediaClass = prop(props, PW_KEY_MEDIA_CLASS);
    bool out = mediaClass == "Audio/Sink" || mediaClass == "Audio/Duplex";
    bool in = mediaClass == "Audio/Source" || mediaClass == "Audio/Duplex" || mediaClass == "Audio/Source/Virtual";
    if (!out && !in) return;
    PipeWireBackend::Impl::Node n;
    n.serial = number(prop(props, PW_KEY_OBJECT_SERIAL));
    n.name = prop(props, PW_KEY_NODE_NAME);
    n.description = prop(props, PW_KEY_NODE_DESCRIPTION);
    if (n.description.empty()) n.description = prop(props, PW_KEY_NODE_NICK);
    if (n.description.empty()) n.description = n.name;
    n.card = number(prop(props, PW_KEY_DEVICE_ID));
    n.output = out;
    n.input = in;
    {
      std::lock_guard<std::mutex> hold(impl->mirror);
      impl->nodes[id] = n;
    }
    impl->changed();
  } else if (std::strcmp(type, PW_TYPE_INTERFACE_Device) == 0 && std::string(prop(props, PW_KEY_MEDIA_CLASS)) == "Audio/Device") {
    {
      std::lock_guard<std::mutex> hold(impl->mirror);
      auto& card = impl->cards[id];
      card.formFactor = prop(props, PW_KEY_DEVICE_FORM_FACTOR);
      card.bus = prop(props, PW_KEY_DEVICE_BUS);
    }
    auto& b = impl->bound.emplace_back();
    b.impl = impl;
    b.id = id;
    b.proxy = static_cast<pw_proxy*>(pw_registry_bind(impl->registry, id, PW_TYPE_INTERFACE_Device, PW_VERSION_DEVICE, 0));
    if (!b.proxy) return;
    pw_device_add_listener(reinterpret_cast<pw_device*>(b.proxy), &b.listener, &kDeviceEvents, &b);
    uint32_t ids[] = {SPA_PARAM_Route};
    pw_device_subscribe_params(reinterpret_cast<pw_device*>(b.proxy), ids, 1);
  } else if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0 && std::string(prop(props, "metadata.name")) == "default") {
    auto& b = impl->bound.emplace_back();
    b.impl = impl;
    b.id = id;
    b.proxy = static_cast<pw_proxy*>(pw_registry_bind(impl->registry, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
    if (b.proxy) pw_metadata_add_listener(reinterpret_cast<pw_metadata*>(b.proxy), &b.listener, &kMetadataEvents, &b);
  }
}

static void onGlobalRemove(void* data, uint32_t id) {
  auto* impl = static_cast<PipeWireBackend::Impl*>(data);
  bool known;
  {
    std::lock_guard<std::mutex> hold(impl->mirror);
    known = impl->nodes.erase(id) + impl->cards.erase(id) > 0;
  }
  for (auto it = impl->bound.begin(); it != impl->bound.end();) {
    if (it->id != id) {
      ++it;
      continue;
    }
    spa_hook_remove(&it->listener);
    if (it->proxy) pw_proxy_destroy(it->proxy);
    it = impl->bound.erase(it);
  }
  if (known) impl->changed();
}

static const pw_registry_events kRegistryEvents = [] {
  pw_registry_events e{};
  e.version = PW_VERSION_REGISTRY_EVENTS;
  e.global = onGlobal;
  e.global_remove = onGlobalRemove;
  return e;
}();

static void onCoreDone(void* data, uint32_t id, int seq) {
  auto* impl = static_cast<PipeWireBackend::Impl*>(data);
  if (id == PW_ID_CORE && seq == impl->syncSeq) {
    impl->synced = true;
    pw_thread_loop_signal(impl->loop, false);
  }
}

static void onCoreError(void* data, uint32_t id, int, int res, const char*) {
  auto* impl = static_cast<PipeWireBackend::Impl*>(data);
  if (id == PW_ID_CORE && res == -EPIPE) {  // the server went away
    impl->broken = true;
    pw_thread_loop_signal(impl->loop, false);
    impl->changed();
  }
}

static const pw_core_events kCoreEvents = [] {
  pw_core_events e{};
  e.version = PW_VERSION_CORE_EVENTS;
  e.done = onCoreDone;
  e.error = onCoreError;
  return e;
}();

std::unique_ptr<PipeWireBackend> PipeWireBackend::connect(std::string& error) {
  pw_init(nullptr, nullptr);
  std::unique_ptr<PipeWireBackend> b(new PipeWireBackend);
  b->impl_ = std::make_unique<Impl>();
  Impl& impl = *b->impl_;
  impl.owner = b.get();
  impl.loop = pw_thread_loop_new("vl-audio", nullptr);
  if (!impl.loop) {
    error = "no loop";
    return nullptr;
  }
  impl.context = pw_context_new(pw_thread_loop_get_loop(impl.loop), nullptr, 0);
  if (!impl.context) {
    error = "no context";
    return nullptr;
  }
  if (pw_thread_loop_start(impl.loop) < 0) {
    error = "the loop thread would not start";
    return nullptr;
  }
  pw_thread_loop_lock(impl.loop);
  impl.core = pw_context_connect(impl.context, nullptr, 0);
  if (!impl.core) {
    error = std::string("cannot connect: ") + std::strerror(errno);
    pw_thread_loop_unlock(impl.loop);
    return nullptr;
  }
  pw_core_add_listener(impl.core, &impl.coreListener, &kCoreEvents, &impl);
  impl.registry = pw_core_get_registry(impl.core, PW_VERSION_REGISTRY, 0);
  pw_registry_add_listener(impl.registry, &impl.registryListener, &kRegistryEvents, &impl);
  // Two round trips: the first lists the globals, the second the params and metadata of the
  // objects bound while listing.
  for (int round = 0; round < 2 && !impl.broken; ++round) {
    impl.synced = false;
    impl.syncSeq = pw_core_sync(impl.core, PW_ID_CORE, 0);
    while (!impl.synced && !impl.broken) {
      if (pw_thread_loop_timed_wait(impl.loop, 3) != 0) break;
    }
    if (!impl.synced) break;
  }
  bool ok = impl.synced && !impl.broken;
  pw_thread_loop_unlock(impl.loop);
  if (!ok) {
    error = "the sound server did not answer";
    return nullptr;
  }
  return b;
}

PipeWireBackend::Impl::~Impl() {
  token.reset();
  if (loop) pw_thread_loop_stop(loop);
  for (auto& b : bound) {
    spa_hook_remove(&b.listener);
    if (b.proxy) pw_proxy_destroy(b.proxy);
  }
  bound.clear();
  if (registry) {
    spa_hook_remove(&registryListener);
    pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry));
  }
  if (core) {
    spa_hook_remove(&coreListener);
    pw_core_disconnect(core);
  }
  if (context) pw_context_destroy(context);
  if (loop) pw_thread_loop_destroy(loop);
}

PipeWireBackend::~PipeWireBackend() = default;

std::vector<AudioDevice> PipeWireBackend::devices() {
  std::lock_guard<std::mutex> hold(impl_->mirror);
  std::vector<AudioDevice> out;
  for (auto& [id, n] : impl_->nodes) {
    AudioDevice d;
    d.id = n.serial;
    d.uid = n.name;
    d.name = n.description;
    d.output = n.output;
    d.input = n.input;
    auto card = impl_->cards.find(n.card);
    if (card != impl_->cards.end()) {
      d.formFactor = card->second.formFactor;
      d.activePort = card->second.port;
      d.builtIn = card->second.formFactor == "internal" || card->second.bus == "pci";
    }
    out.push_back(d);
  }
  return out;
}

std::string PipeWireBackend::defaultOutput() {
  std::lock_guard<std::mutex> hold(impl_->mirror);
  if (!impl_->defaultSink.empty()) return impl_->defaultSink;
  for (auto& [id, n] : impl_->nodes)
    if (n.output) return n.name;
  return "";
}
