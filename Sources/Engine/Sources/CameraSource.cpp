#include "Engine/Sources/CameraSource.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstdlib>

#include "Engine/Engine.h"
#include "Engine/Sources/CameraFrames.h"
#include "Engine/Sources/CameraMatch.h"
#include "Engine/Sources/CameraResolution.h"
#include "Model/TestRun.h"
#include "Platform/Capture/CaptureLayer.h"
#include "Platform/Capture/CapturePlugs.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Log/Log.h"

namespace {
constexpr double kWatchInterval = 2, kStall = 5, kFirstDelay = 1, kRetryDelay = 3;
constexpr int kMaxRetries = 10;
constexpr int kReadTimeoutMs = 100;  // how soon a stop is seen by the stream thread

std::string size(int w, int h) { return std::to_string(w) + "\u00d7" + std::to_string(h); }

// What a failed open reads as on the source.
std::string failure(int err) {
  if (err == EACCES || err == EPERM) return "No camera permission";
  if (err == ENODEV || err == ENOENT) return "Camera disconnected";
  return "Camera busy";
}
}  // namespace

std::map<std::string, std::weak_ptr<CameraSource>>& CameraSource::byDevice() {
  static std::map<std::string, std::weak_ptr<CameraSource>> all;
  return all;
}

std::set<std::string>& CameraSource::standIns() {
  static std::set<std::string> ids;
  return ids;
}

std::shared_ptr<CameraSource> CameraSource::shared(const Source& spec) {
  const auto devices = CaptureDevices::list();
  auto device = CameraMatch::match(spec, devices);
  if (device) renameToDevice(spec, *device);
  standIns().erase(spec.id);
  if (!device && !CameraMatch::isPhone(spec)) {
    device = CameraMatch::stand(devices);
    if (device) standIns().insert(spec.id);
  }
  const std::string key = device ? device->uniqueId : "missing-" + spec.id;
  // A source that moved to another device stops steering the one it left.
  for (auto& [k, weak] : byDevice())
    if (auto other = weak.lock(); other && k != key) {
      auto& a = other->asks_;
      auto it = std::find_if(a.begin(), a.end(), [&](const Ask& x) { return x.id == spec.id; });
      if (it != a.end()) {
        a.erase(it);
        other->decide();
      }
    }
  // The program may end through exit() with the engine still holding its pictures: the stream
  // threads are joined before the statics they use are torn down.
  static const bool joinAtExit = [] {
    std::atexit([] {
      for (auto& [k, weak] : byDevice())
        if (auto c = weak.lock()) c->closeStream();
    });
    return true;
  }();
  (void)joinAtExit;
  std::shared_ptr<CameraSource> capture = byDevice()[key].lock();
  if (!capture) {
    capture.reset(new CameraSource(spec, device, key));
    byDevice()[key] = capture;
    std::weak_ptr<CameraSource> weak = capture;
    capture->plugToken_ = CapturePlugs::listen([weak](CapturePlugs::Change c) {
      if (auto self = weak.lock()) self->plugged(c == CapturePlugs::Change::added);
    });
  }
  auto res = spec.raw.find("res");
  capture->ask(spec.id, res == spec.raw.end() ? json() : *res);
  watchPlugs();
  settleSoon();
  return capture;
}

// A name still carrying the USB id suffix of an earlier edition is replaced by the device's own
// name, and the device's unique id is stored so the next match is direct. A name the user chose
// is never touched.
void CameraSource::renameToDevice(const Source& spec, const CaptureDevice& device) {
  static const QRegularExpression suffix("\\s*\\([0-9a-fA-F]{4}:[0-9a-fA-F]{4}\\)$");
  const QString name = QString::fromStdString(spec.name);
  if (QString(name).remove(suffix) == name) return;
  Dispatch::main([id = spec.id, device] {
    Engine* engine = Engine::shared();
    if (!engine || !engine->studio.source(id)) return;
    engine->edit([&](Studio& st) {
      for (auto& s : st.sources)
        if (s.id == id) {
          s.raw["nativeId"] = device.uniqueId;
          s.name = device.name;
          s.raw["name"] = device.name;
          break;
        }
    });
  });
}

void CameraSource::watchPlugs() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  CapturePlugs::listen([](CapturePlugs::Change c) {
    if (c == CapturePlugs::Change::added) Dispatch::after(1.0, rebindPlugged);
  });
}

void CameraSource::rebindPlugged() {
  Engine* engine = Engine::shared();
  if (!engine) return;
  std::set<std::string> ids(standIns().begin(), standIns().end());
  for (const auto& [k, weak] : byDevice())
    if (k.rfind("missing-", 0) == 0)
      if (auto s = engine->studio.source(k.substr(8)); s && CameraMatch::isPhone(*s)) ids.insert(s->id);
  const auto devices = CaptureDevices::list();
  for (auto it = ids.begin(); it != ids.end();) {
    auto s = engine->studio.source(*it);
    it = s && CameraMatch::match(*s, devices) ? std::next(it) : ids.erase(it);
  }
  if (ids.empty()) return;
  const double now = Clock::shared().wall();
  engine->edit([&](Studio& st) {
    for (auto& s : st.sources)
      if (ids.count(s.id)) s.raw["plugged"] = now;
  });
}

// Once an engine exists, every change of the show drops the asks of cameras it no longer has.
void CameraSource::settleSoon() {
  static Engine* observing = nullptr;  // the engine whose change list holds the pass
  static bool settling = false;
  if ((observing && observing == Engine::shared()) || settling) return;
  settling = true;
  Dispatch::main([] {
    settling = false;
    Engine* engine = Engine::shared();
    if (!engine) {
      Dispatch::after(0.2, settleSoon);
      return;
    }
    auto run = [] {
      Engine* e = Engine::shared();
      if (!e) return;
      std::set<std::string> ids;
      for (const auto& s : e->studio.sources)
        if (s.type == "camera") ids.insert(s.id);
      for (const auto& s : e->studio.bgSources())
        if (s.type == "camera") ids.insert(s.id);
      settle(ids);
    };
    observing = engine;
    engine->onStudioChange.push_back(run);
    run();
  });
}

void CameraSource::settle(const std::set<std::string>& cameraIds) {
  for (auto& [k, weak] : byDevice())
    if (auto capture = weak.lock()) {
      auto& a = capture->asks_;
      auto before = a.size();
      a.erase(std::remove_if(a.begin(), a.end(), [&](const Ask& x) { return !cameraIds.count(x.id); }), a.end());
      if (a.size() != before) capture->decide();
    }
}

CameraSource::CameraSource(Source spec, std::optional<CaptureDevice> device, std::string key)
    : LiveSource(std::move(spec)), device_(std::move(device)), key_(std::move(key)) {
  setStatus(device_ ? "Starting\u2026" : CameraMatch::isPhone(this->spec) ? "Phone not connected" : "Camera not found");
}

CameraSource::~CameraSource() {
  CapturePlugs::unlisten(plugToken_);
  closeStream();
  auto it = byDevice().find(key_);
  if (it != byDevice().end() && it->second.expired()) byDevice().erase(it);
}

void CameraSource::ask(const std::string& id, const json& res) {
  auto it = std::find_if(asks_.begin(), asks_.end(), [&](const Ask& x) { return x.id == id; });
  if (it != asks_.end()) it->res = res;
  else asks_.push_back({id, res});
  decide();
}

void CameraSource::decide() {
  bool autoRaises = false;
  if (device_) {
    auto formats = CaptureDevices::formats(device_->uniqueId);
    if (!formats.empty()) autoRaises = CameraResolution::autoChoice(formats.front(), formats).has_value();
  }
  std::vector<json> values;
  for (const auto& a : asks_) values.push_back(a.res);
  int idx = CameraResolution::largest(values, autoRaises);
  json choice;
  if (idx >= 0) choice = values[static_cast<size_t>(idx)];
  else if (asks_.empty() || std::any_of(values.begin(), values.end(), [](const json& v) { return !CameraResolution::isAuto(v); }))
    choice = "keep";
  std::string k = CameraResolution::key(choice);
  decidedBy_ = asks_.size() >= 2 && idx >= 0 ? asks_[static_cast<size_t>(idx)].id : "";
  if (ShowStore::testHooks() && k != resKey_) {
    std::string line = "camera " + key_ + ": asks [";
    for (size_t i = 0; i < asks_.size(); ++i) line += (i ? ", " : "") + asks_[i].id + "=" + CameraResolution::key(asks_[i].res);
    line += "] \u2192 " + k;
    if (asks_.size() >= 2 && idx >= 0) line += " from " + asks_[static_cast<size_t>(idx)].id;
    Log::line(line);
  }
  if (k == resKey_) return;
  resKey_ = k;
  res_ = choice;
  if (streaming_) openStream();  // the device takes the new size
}

std::optional<CameraSource::Decider> CameraSource::decider() const {
  if (decidedBy_.empty()) return std::nullopt;
  return Decider{decidedBy_, asks_.size()};
}

void CameraSource::start() {
  if (users_++ > 0) return;
  if (!device_) return;
  byDevice()[key_] = weak_from_this();
  armWatchdog();
  setStatus("Starting\u2026");
  attempt_.clear();
  openStream();
}

void CameraSource::stop() {
  if (users_ >= 2) {
    users_ -= 1;
    return;
  }
  users_ = 0;
  watchdog_.stop();
  recoverTimer_.stop();
  recovering_ = false;
  closeStream();
  if (device_) setStatus("Asleep");
}

void CameraSource::openStream() {
  closeStream();
  halt_ = false;
  streaming_ = true;
  thread_ = std::thread([this, device = *device_, res = res_, g = ++generation_] { stream(device, res, g); });
}

void CameraSource::closeStream() {
  streaming_ = false;
  halt_ = true;
  if (thread_.joinable()) thread_.join();
  generation_ += 1;  // what the stopped stream still queued is ignored
}

std::string CameraSource::deviceName() const { return device_ ? device_->name : spec.name; }

// Stream thread: open, choose the format, then read until halted or the device fails.
void CameraSource::stream(CaptureDevice device, json res, int generation) {
  const auto& layer = CaptureLayer::shared();
  std::weak_ptr<CameraSource> weak = weak_from_this();
  auto report = [weak, generation](auto fn) {
    Dispatch::main([weak, generation, fn] {
      if (auto self = weak.lock(); self && self->generation_ == generation) fn(*self);
    });
  };
  if (!layer.usable()) {
    report([](CameraSource& s) { s.opened(s.generation_, ENODEV, ""); });
    return;
  }
  int err = 0;
  vl_capture_stream* s = layer.open(device.uniqueId.c_str(), &err);
  if (!s) {
    report([err](CameraSource& c) { c.opened(c.generation_, err, ""); });
    return;
  }
  auto formats = CaptureDevices::formats(device.uniqueId);
  std::optional<vl_capture_format> own;
  for (const auto& f : formats)
    if (!f.compressed) {
      own = f;
      break;
    }
  vl_capture_format format{};
  int w = 0, h = 0;
  std::string head, note;
  if (auto choice = CameraResolution::init(res)) {
    if (auto p = choice->pick(formats)) format = p->format, w = p->w, h = p->h, head = "resolution " + CameraResolution::key(res);
    else note = " \u00b7 This camera has no format for " + choice->label + " \u2014 keeping its own";
  } else if (CameraResolution::isAuto(res) && own) {
    if (auto up = CameraResolution::autoChoice(*own, formats)) format = *up, head = "automatic: 720p or lower, raised to 1080p";
    else head = "automatic: kept its own format";
  }
  if (!w && own) {
    if (!format.width) format = *own;
    w = format.width, h = format.height;
    if (head.empty()) head = "kept its own format";
  }
  if (!w) err = EINVAL;
  else err = layer.start(s, format.fourcc, format.width, format.height, std::min(format.max_fps, 30.0));
  if (err) {
    layer.close(s);
    report([err](CameraSource& c) { c.opened(c.generation_, err, ""); });
    return;
  }
  std::string line = "camera " + device.name + ": " + head + " \u00b7 now " +
                     CameraMatch::desc(format.width, format.height, format.max_fps > 0 ? 1 / std::min(format.max_fps, 30.0) : 0) + note;
  Log::line(line);
  report([status = size(w, h)](CameraSource& c) { c.opened(c.generation_, 0, status); });

  CameraFrames frames;
  std::vector<uint8_t> buffer(static_cast<size_t>(format.width) * static_cast<size_t>(format.height) * 4);
  while (!halt_) {
    vl_capture_frame info{};
    err = layer.read(s, buffer.data(), buffer.size(), &info, kReadTimeoutMs);
    if (err == EAGAIN) continue;
    if (err) break;
    if (FramePtr f = frames.make(buffer.data(), buffer.size(), info, w, h)) push(std::move(f), static_cast<double>(info.mono_ns) / 1e9);
  }
  layer.close(s);
  if (!halt_) report([err](CameraSource& c) { c.ended(c.generation_, err); });
}

void CameraSource::opened(int generation, int err, std::string status) {
  if (generation != generation_) return;
  const std::string reason = attempt_;
  attempt_.clear();
  if (!err) {
    retries_ = 0;
    setStatus(std::move(status));
    return;
  }
  streaming_ = false;
  setStatus(failure(err));
  if (err == EBUSY) Log::line("camera " + deviceName() + ": in use by another app, left closed");
  if (reason.empty()) return;  // a plain start waits for the next reopen or start
  if (++retries_ > kMaxRetries) return;
  recover("retry after " + reason, false, kRetryDelay);
}

void CameraSource::ended(int generation, int err) {
  if (generation != generation_) return;
  streaming_ = false;
  recover(err == ENODEV ? "stream ended" : "stream error " + std::to_string(err), false, kFirstDelay);
}

void CameraSource::armWatchdog() {
  seenFrames_ = framesReceived();
  seenAt_ = Clock::shared().now();
  flowing_ = false;
  watchdog_.repeat(kWatchInterval, [this] {
    if (users_ < 1) return;
    const int64_t n = framesReceived();
    if (n == seenFrames_) {
      if (flowing_ && !CameraMatch::isPhone(spec) && Clock::shared().now() - seenAt_ > kStall) {
        flowing_ = false;
        recover("no frames for 5 s", true, kFirstDelay);
      }
      return;
    }
    seenFrames_ = n;
    seenAt_ = Clock::shared().now();
    flowing_ = true;
    retries_ = 0;
  });
}

void CameraSource::recover(const std::string& reason, bool stalled, double delay) {
  if (users_ < 1 || recovering_ || key_.rfind("missing-", 0) == 0) return;
  recovering_ = true;
  recoverTimer_.once(delay, [this, reason, stalled] {
    recovering_ = false;
    if (users_ < 1) return;
    auto found = CameraMatch::byId(key_, CaptureDevices::list());
    if (!found) {
      setStatus("Camera disconnected");
      return;  // the next plug-in starts the next attempt
    }
    seenAt_ = Clock::shared().now();
    flowing_ = false;
    if (!stalled && streaming_) return;  // still running: nothing to mend
    Log::line("camera " + found->name + ": " + reason + ", reopening");
    device_ = found;
    attempt_ = reason;
    openStream();
  });
}

void CameraSource::plugged(bool added) {
  const bool present = CameraMatch::byId(key_, CaptureDevices::list()).has_value();
  if (!added && users_ > 0 && !present) {
    setStatus("Camera disconnected");
    closeStream();
  } else if (added && present) {
    recover("camera reconnected", false, kFirstDelay);
  }
}
