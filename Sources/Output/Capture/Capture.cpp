#include "Output/Capture/Capture.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "Audio/AudioFeed.h"
#include "Engine/Engine.h"
#include "Engine/Sources/LiveSource.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Output/Capture/Ingest.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Platform/Capture/CaptureDevices.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Media/HostTime.h"

namespace {
constexpr double kFeedSeconds = 1.5;
const char* kTag = "source";
}  // namespace

std::string Capture::text(Status status) {
  switch (status) {
    case Status::idle: return "idle";
    case Status::connecting: return "connecting";
    case Status::live: return "live";
  }
  return "idle";
}

namespace {
std::atomic<Capture*> made{nullptr};
}

Capture& Capture::shared() {
  static Capture* capture = [] {
    auto* c = new Capture();
    made = c;
    return c;
  }();
  return *capture;
}

Capture* Capture::ifMade() { return made.load(); }

Capture::Capture() {
  auto& out = Output::shared();
  out.captureFrame = [this] { return outputTexture(); };
  out.setCaptureAudio([this](const AudioChunk& chunk) { return audio(chunk); });
  AppSettings::shared().onChange.push_back([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) modeChanged();
  });
  // Until the output runs, its frame path does not ask for pictures: the first one is looked
  // for here, so that an encoder's first picture turns the capture live and starts the output.
  if (Engine* engine = Engine::shared())
    engine->onProgramFrame.push_back([this, alive = std::weak_ptr<bool>(alive_)](CommandBuffer&, GpuTexture&) {
      if (alive.lock() && status == Status::connecting) texture();
    });
  // A saved "rtmp" mode starts its listener right after launch.
  Dispatch::main([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) modeChanged();
  });
}

Capture::~Capture() {
  auto& out = Output::shared();
  out.captureFrame = nullptr;
  out.setCaptureAudio(nullptr);
}

std::string Capture::mode() {
  json m = AppSettings::shared().value({"sourceMode"});
  return m.is_string() ? m.get<std::string>() : "studio";
}

std::string Capture::ingestAddr(bool testRun, const char* port) {
  std::string p = "1935";
  if (testRun && port && *port) p = port;
  return "rtmp://127.0.0.1:" + p + "/live";
}

const std::string& Capture::ingestAddr() {
  static const std::string addr = ingestAddr(DataRoot::isTest(), std::getenv("VARNLIGHT_INGEST_PORT"));
  return addr;
}

std::vector<std::string> Capture::cameras(const std::vector<CaptureDevice>& devices) {
  static const std::regex own("^Varnlight Virtual (Camera|Mic)", std::regex::icase);
  std::vector<std::string> names;
  for (const auto& d : devices)
    if (!std::regex_search(d.name, own) && d.name.find("Varnlight") == std::string::npos) names.push_back(d.name);
  return names;
}

std::vector<std::string> Capture::cameras() { return cameras(CaptureDevices::list()); }

std::string Capture::label(const std::string& mode) {
  static const std::map<std::string, std::string> labels = {
      {"camera", "Camera capture"}, {"ndi", "NDI capture"}, {"test", "Test source"}, {"rtmp", "Encoder ingest"}};
  auto it = labels.find(mode);
  return it == labels.end() ? mode : it->second;
}

std::optional<json> Capture::resolution(const std::string& size) {
  std::vector<int> numbers;
  size_t at = 0;
  while (at <= size.size()) {
    size_t x = size.find('x', at);
    std::string part = size.substr(at, x == std::string::npos ? std::string::npos : x - at);
    bool whole = !part.empty() && part.size() <= 9 && part.find_first_not_of("0123456789") == std::string::npos;
    if (whole) numbers.push_back(std::stoi(part));
    if (x == std::string::npos) break;
    at = x + 1;
  }
  if (numbers.size() != 2) return std::nullopt;
  return json{{"w", numbers[0]}, {"h", numbers[1]}};
}

std::map<std::string, Capture::Input>& Capture::inputs() {
  static std::map<std::string, Input> all;
  return all;
}

void Capture::changed() {
  Dispatch::main([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.lock()) return;
    for (size_t i = 0; i < onChange.size(); ++i) onChange[i]();
  });
}

void Capture::setStatus(Status next) {
  if (status == next) return;
  status = next;
  changed();
}

void Capture::log(const std::string& line, bool error) { Output::shared().addLog(kTag, line, error); }

std::shared_ptr<AudioFeed> Capture::newSound(const std::string& id) {
  auto feed = std::make_shared<AudioFeed>(id, kFeedSeconds);
  sound_.attach(feed);
  return feed;
}

void Capture::modeChanged() {
  std::string m = mode();
  if (m == lastMode_) return;
  lastMode_ = m;
  if (m == "rtmp") start();
  else if (kind == "rtmp") stop();
}

void Capture::start() {
  if (status != Status::idle) return;
  std::string m = mode();
  if (m == "studio") return;
  std::string id = "capture-" + m;
  auto& settings = AppSettings::shared();
  auto setting = [&](const char* key) {
    json v = settings.value({key});
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  auto refuse = [&](const std::string& why) {
    lastError = why;
    changed();
  };
  lastError.clear();
  if (m == "camera" || m == "ndi") {
    bool camera = m == "camera";
    std::string name = setting(camera ? "video" : "ndi");
    if (name.empty()) return refuse(camera ? "Choose a camera in Settings → Source" : "Pick an NDI source in Settings → Source");
    auto input = inputs().find(m);
    if (input == inputs().end())
      return refuse(camera ? "Cameras cannot be opened in this build" : "NDI sources cannot be received in this build");
    json record = {{"id", id}, {"type", m}, {"name", name}};
    if (camera) {
      record["main"] = false;
      json size = settings.value({"size"});
      if (auto res = resolution(size.is_string() ? size.get<std::string>() : "1920x1080")) record["res"] = *res;
    } else {
      record["ndiName"] = name;
      record["ndiUrl"] = setting("ndiUrl");
    }
    // The camera's microphone has no capture of its own yet: its sound is silence.
    std::shared_ptr<AudioFeed> feed;
    if (camera) sound_.attach(nullptr);
    else feed = newSound(id);
    source = input->second(record, feed);
  } else if (m == "test") {
    startIngest({{"id", id}, {"type", "test"}, {"name", "Test pattern"}}, false);
  } else if (m == "rtmp") {
    startIngest({{"id", id}, {"type", "rtmp"}, {"name", "Encoder"}}, true);
  } else {
    return;  // a mode this program does not know starts nothing
  }
  kind = m;
  setStatus(Status::connecting);
  // An encoder ingest starts the output with its first picture; the others at once.
  if (m != "rtmp") Output::shared().start();
  log(label(m) + " started", false);
}

void Capture::startIngest(const json& record, bool listen) {
  auto feed = newSound(record["id"].get<std::string>());
  source = std::make_shared<LiveSource>(Source::fromJSON(record));
  auto [w, h] = Output::shared().size();
  ingest = std::make_shared<Ingest>(w, h, source, feed, listen ? Ingest::listener() : Ingest::testPattern(), ingestAddr());
  auto alive = std::weak_ptr<bool>(alive_);
  ingest->onLog = [this, alive](const std::string& line, bool error) {
    if (alive.lock()) log(line, error);
  };
  Ingest* mine = ingest.get();
  ingest->onEnded = [this, alive, mine] {
    if (alive.lock() && ingest.get() == mine) encoderLeft();
  };
  ingest->spawn();
}

// The encoder stopped publishing: a fresh picture target waits for the next one, and an output
// that streams and records nothing stops, so that encoder's first picture starts it again. A
// running recording keeps its output (black until the encoder is back) rather than being cut.
void Capture::encoderLeft() {
  if (kind != "rtmp" || status == Status::idle) return;
  source = std::make_shared<LiveSource>(Source::fromJSON({{"id", "capture-rtmp"}, {"type", "rtmp"}, {"name", "Encoder"}}));
  ingest->setVideo(source);
  setStatus(Status::connecting);
  auto& out = Output::shared();
  if (out.running && out.relays().empty() && !out.recorder().armed()) out.stop();
}

void Capture::stop() {
  if (status == Status::idle) return;
  if (source) source->stop();
  source.reset();
  if (ingest) ingest->stop();
  ingest.reset();
  sound_.detach();
  setStatus(Status::idle);
  auto& out = Output::shared();
  if (out.running) out.stop();
  log("Stopped", false);
  kind.clear();
}

TexturePtr Capture::texture() {
  if (!source || !Engine::shared()) return nullptr;
  source->update(HostTime::now());
  TexturePtr t = source->texture();
  if (t && status == Status::connecting) {
    setStatus(Status::live);
    auto& out = Output::shared();
    if (kind == "rtmp" && !out.running) out.start();
  }
  return t;
}

TexturePtr Capture::outputTexture() {
  if (status == Status::idle) return nullptr;
  if (auto t = texture()) return t;
  if (!black_) {
    black_ = GpuTexture::make(16, 16);
    if (!black_) return nullptr;
    std::vector<uint8_t> pixels(16 * 16 * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    black_->upload(pixels.data());
    black_->opaque = true;
  }
  return black_;
}

std::optional<AudioChunk> Capture::audio(const AudioChunk& program) { return sound_.chunk(program); }
