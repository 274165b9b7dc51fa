// A stand-in for the NDI runtime, loaded only by test runs (VL_NDI_LIB). Senders live in this
// process: fake ones described by VL_NDI_FAKE or `vlndi_fake`, and the program's own (the
// send functions), which receivers in the same process can take back. Built in variants:
// VLNDI_NO_V3 leaves out the version 3 capture, VLNDI_FAILS_INIT refuses to initialise.
//
// A fake is "name=RRGGBB" with options after commas: url=…, w=…, h=…, stride=… (bytes a row,
// may be too short), fourcc=BGRA|BGRX|UYVY, alpha=…, state=on|paused|gone, audio=<channels>,
// astride=<bytes>, error=1 (the next capture fails), off=A-B (gone from A to B seconds after
// the runtime started), away=<file> (gone while the file exists). Fakes are separated by ';'.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Ndi/NdiTypes.h"

using namespace Ndi;
using Clock = std::chrono::steady_clock;

namespace {
struct Sender {
  std::string name, url;
  uint32_t bgra = 0xff0000ff;  // B,G,R,A in memory order as a little-endian word
  int w = 64, h = 36, stride = 0;
  uint32_t fourcc = kBGRA;
  std::string state = "on";
  int audio = 0, astride = -1;
  bool error = false;
  double offFrom = -1, offTo = -1;
  std::string awayFile;
  bool own = false;  // made by NDIlib_send_create
  std::vector<uint8_t> last;  // own senders: the last picture, as BGRA
  int64_t sent = 0;
};

struct Receiver {
  std::string name, url;
  Clock::time_point lastVideo{};
  bool audioNext = false;
  int64_t seen = -1;
};

struct Finder {
  std::vector<std::string> names, urls;
  std::vector<SourceRef> refs;
};

std::mutex m;
std::map<std::string, std::shared_ptr<Sender>> senders;  // by name
std::vector<Receiver*> receivers;
Clock::time_point started = Clock::now();
int liveFinders = 0, findersDestroyed = 0, nextPort = 5961;
int64_t framesOut = 0, flushes = 0, audioSamples = 0, audioChannels = 0, audioStride = 0;
float audioRight0 = 0;

double since() { return std::chrono::duration<double>(Clock::now() - started).count(); }

bool present(const Sender& s) {
  if (s.state == "gone") return false;
  if (!s.awayFile.empty() && access(s.awayFile.c_str(), F_OK) == 0) return false;
  double t = since();
  return !(s.offFrom >= 0 && t >= s.offFrom && t < s.offTo);
}

void apply(const std::string& spec) {
  std::stringstream all(spec);
  std::string one;
  while (std::getline(all, one, ';')) {
    size_t eq = one.find('=');
    if (eq == std::string::npos) continue;
    std::string name = one.substr(0, eq);
    std::stringstream rest(one.substr(eq + 1));
    std::string colour;
    std::getline(rest, colour, ',');
    auto& s = senders[name];
    if (!s) {
      s = std::make_shared<Sender>();
      s->name = name;
      s->url = "127.0.0.1:" + std::to_string(nextPort++);
    }
    if (!colour.empty()) {
      unsigned rgb = unsigned(std::strtoul(colour.c_str(), nullptr, 16));
      s->bgra = (rgb & 0xffffff) | 0xffu << 24;  // bytes B, G, R, A
    }
    std::string opt;
    while (std::getline(rest, opt, ',')) {
      size_t e = opt.find('=');
      std::string k = opt.substr(0, e), v = e == std::string::npos ? "" : opt.substr(e + 1);
      if (k == "url") s->url = v;
      else if (k == "w") s->w = std::atoi(v.c_str());
      else if (k == "h") s->h = std::atoi(v.c_str());
      else if (k == "stride") s->stride = std::atoi(v.c_str());
      else if (k == "fourcc") s->fourcc = fourCC(v[0], v[1], v[2], v[3]);
      else if (k == "alpha") s->bgra = (s->bgra & 0xffffff) | uint32_t(std::atoi(v.c_str()) & 0xff) << 24;
      else if (k == "state") s->state = v;
      else if (k == "audio") s->audio = std::atoi(v.c_str());
      else if (k == "astride") s->astride = std::atoi(v.c_str());
      else if (k == "error") s->error = v == "1";
      else if (k == "away") s->awayFile = v;
      else if (k == "off") {
        s->offFrom = std::atof(v.c_str());
        s->offTo = std::atof(v.substr(v.find('-') + 1).c_str());
      }
    }
  }
}

std::shared_ptr<Sender> target(const Receiver& r) {
  auto it = senders.find(r.name);
  if (r.name.empty())
    it = std::find_if(senders.begin(), senders.end(), [&](auto& e) { return e.second->url == r.url; });
  if (it == senders.end() || !present(*it->second)) return nullptr;
  if (!r.url.empty() && r.url != it->second->url) return nullptr;
  return it->second;
}
}  // namespace

#pragma GCC visibility push(default)
extern "C" {
// Test controls.
__attribute__((visibility("default"))) void vlndi_fake(const char* spec) {
  std::lock_guard<std::mutex> g(m);
  apply(spec);
}
__attribute__((visibility("default"))) int64_t vlndi_stat(const char* what) {
  std::lock_guard<std::mutex> g(m);
  std::string w = what;
  if (w == "receivers") return int64_t(receivers.size());
  if (w == "finders") return liveFinders;
  if (w == "findersDestroyed") return findersDestroyed;
  if (w == "frames") return framesOut;
  if (w == "flushes") return flushes;
  if (w == "audioSamples") return audioSamples;
  if (w == "audioChannels") return audioChannels;
  if (w == "audioStride") return audioStride;
  if (w == "audioRight0x1000") return int64_t(audioRight0 * 1000);
  return -1;
}
__attribute__((visibility("default"))) const char* vlndi_variant() {
#if defined(VLNDI_NO_V3)
  return "v2";
#elif defined(VLNDI_FAILS_INIT)
  return "noinit";
#else
  return "full";
#endif
}

bool NDIlib_initialize() {
#ifdef VLNDI_FAILS_INIT
  return false;
#else
  std::lock_guard<std::mutex> g(m);
  started = Clock::now();
  if (const char* env = std::getenv("VL_NDI_FAKE")) apply(env);
  return true;
#endif
}

Instance NDIlib_find_create_v2(const FindCreate*) {
  std::lock_guard<std::mutex> g(m);
  liveFinders += 1;
  return new Finder;
}
void NDIlib_find_destroy(Instance f) {
  std::lock_guard<std::mutex> g(m);
  liveFinders -= 1;
  findersDestroyed += 1;
  delete static_cast<Finder*>(f);
}
bool NDIlib_find_wait_for_sources(Instance, uint32_t timeoutMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(timeoutMs, 100)));
  return true;
}
const SourceRef* NDIlib_find_get_current_sources(Instance fi, uint32_t* count) {
  auto* f = static_cast<Finder*>(fi);
  std::lock_guard<std::mutex> g(m);
  f->names.clear();
  f->urls.clear();
  for (auto& [name, s] : senders)
    if (present(*s)) {
      f->names.push_back(name);
      f->urls.push_back(s->url);
    }
  f->refs.clear();
  for (size_t i = 0; i < f->names.size(); ++i) f->refs.push_back({f->names[i].c_str(), f->urls[i].c_str()});
  *count = uint32_t(f->refs.size());
  return f->refs.data();
}

Instance NDIlib_recv_create_v3(const RecvCreateV3* c) {
  if (!c || (!c->source.name && !c->source.url)) return nullptr;
  auto* r = new Receiver;
  r->name = c->source.name ? c->source.name : "";
  r->url = c->source.url ? c->source.url : "";
  std::lock_guard<std::mutex> g(m);
  receivers.push_back(r);
  return r;
}
void NDIlib_recv_destroy(Instance ri) {
  std::lock_guard<std::mutex> g(m);
  std::erase(receivers, static_cast<Receiver*>(ri));
  delete static_cast<Receiver*>(ri);
}
int NDIlib_recv_get_no_connections(Instance ri) {
  std::lock_guard<std::mutex> g(m);
  return target(*static_cast<Receiver*>(ri)) ? 1 : 0;
}

static FrameType capture(Receiver* r, VideoFrameV2* v, void* audio, bool v3, uint32_t timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::lock_guard<std::mutex> g(m);
      auto s = target(*r);
      if (s && s->error) {
        s->error = false;
        return kError;
      }
      bool sending = s && s->state == "on" && (!s->own || s->sent != r->seen);
      if (sending && audio && s->audio > 0 && r->audioNext) {
        r->audioNext = false;
        int n = 480, ch = s->audio, stride = s->astride < 0 ? n * 4 : s->astride;
        int step = stride > 0 ? stride / 4 : n;
        auto* data = new float[size_t(step) * (ch - 1) + n];
        for (int c = 0; c < ch; ++c)
          for (int i = 0; i < n; ++i) data[size_t(c) * step + i] = c == 0 ? 0.25f : -0.5f;
        if (v3) {
          auto* a = static_cast<AudioFrameV3*>(audio);
          *a = AudioFrameV3{48000, ch, n, kSynthesizeTimecode, kFLTP, reinterpret_cast<uint8_t*>(data), stride, nullptr, 0};
        } else {
          auto* a = static_cast<AudioFrameV2*>(audio);
          *a = AudioFrameV2{48000, ch, n, kSynthesizeTimecode, data, stride, nullptr, 0};
        }
        return kAudio;
      }
      if (sending && v && (s->own || Clock::now() - r->lastVideo >= std::chrono::milliseconds(33))) {
        r->lastVideo = Clock::now();
        r->audioNext = true;
        int w = s->w, h = s->h, stride = s->stride > 0 ? s->stride : w * 4;
        auto* data = new uint8_t[size_t(stride) * h];
        if (s->own && s->last.size() == size_t(w) * h * 4) {
          std::memcpy(data, s->last.data(), s->last.size());
          r->seen = s->sent;
        } else {
          for (size_t i = 0; i + 4 <= size_t(stride) * h; i += 4) std::memcpy(data + i, &s->bgra, 4);
        }
        *v = VideoFrameV2{w, h, s->fourcc, 30000, 1001, float(w) / float(h), kProgressive, 0, data, s->stride, nullptr, 0};
        framesOut += 1;
        return kVideo;
      }
    }
    if (Clock::now() >= deadline) return kNone;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

#ifndef VLNDI_NO_V3
FrameType NDIlib_recv_capture_v3(Instance r, VideoFrameV2* v, AudioFrameV3* a, MetadataFrame*, uint32_t t) {
  return capture(static_cast<Receiver*>(r), v, a, true, t);
}
void NDIlib_recv_free_audio_v3(Instance, const AudioFrameV3* a) { delete[] reinterpret_cast<float*>(a->data); }
#endif
FrameType NDIlib_recv_capture_v2(Instance r, VideoFrameV2* v, AudioFrameV2* a, MetadataFrame*, uint32_t t) {
  return capture(static_cast<Receiver*>(r), v, a, false, t);
}
void NDIlib_recv_free_video_v2(Instance, const VideoFrameV2* v) { delete[] v->data; }
void NDIlib_recv_free_audio_v2(Instance, const AudioFrameV2* a) { delete[] a->data; }

// The sender side: the program's own senders join the fakes and can be received back.
Instance NDIlib_send_create(const SendCreate* c) {
  if (!c || !c->name || !*c->name) return nullptr;
  std::lock_guard<std::mutex> g(m);
  auto& s = senders[c->name];
  if (s && s->own) return nullptr;  // the name is taken
  s = std::make_shared<Sender>();
  s->name = c->name;
  s->url = "127.0.0.1:" + std::to_string(nextPort++);
  s->own = true;
  return new std::shared_ptr<Sender>(s);
}
void NDIlib_send_destroy(Instance si) {
  auto* s = static_cast<std::shared_ptr<Sender>*>(si);
  std::lock_guard<std::mutex> g(m);
  if (senders[(*s)->name] == *s) senders.erase((*s)->name);
  delete s;
}
void NDIlib_send_send_video_async_v2(Instance si, const VideoFrameV2* v) {
  auto& s = *static_cast<std::shared_ptr<Sender>*>(si);
  std::lock_guard<std::mutex> g(m);
  if (!v || !v->data) {
    flushes += 1;
    return;
  }
  s->w = v->xres;
  s->h = v->yres;
  s->stride = 0;
  s->fourcc = kBGRA;
  s->last.resize(size_t(v->xres) * v->yres * 4);
  // UYVY to BGRA, just the luma as grey: enough to tell pictures apart.
  for (int y = 0; y < v->yres; ++y)
    for (int x = 0; x < v->xres; ++x) {
      uint8_t luma = v->data[size_t(y) * v->lineStride + size_t(x) * 2 + 1];
      uint8_t* p = &s->last[(size_t(y) * v->xres + x) * 4];
      p[0] = p[1] = p[2] = luma;
      p[3] = 255;
    }
  s->sent += 1;
}
void NDIlib_send_send_audio_v2(Instance, const AudioFrameV2* a) {
  std::lock_guard<std::mutex> g(m);
  audioSamples = a->samples;
  audioChannels = a->channels;
  audioStride = a->channelStride;
  audioRight0 = a->data[a->channelStride / 4];
}
int NDIlib_send_get_no_connections(Instance si, uint32_t) {
  auto& s = *static_cast<std::shared_ptr<Sender>*>(si);
  std::lock_guard<std::mutex> g(m);
  int n = 0;
  for (Receiver* r : receivers)
    if (r->name == s->name) n += 1;
  return n;
}
}
#pragma GCC visibility pop
