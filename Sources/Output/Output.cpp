#include "Output/Output.h"

#include <QUuid>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Output/Audio/ProgramAudio.h"
#include "Output/Cloud/CloudLink.h"
#include "Engine/Engine.h"
#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/ProgramConverter.h"
#include "Output/FFmpegFeed.h"
#include "Output/Ndi/NDIOutput.h"
#include "Output/Encode/TestPattern.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Settings/AppPrefs.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Media/FrameGrid.h"
#include "Platform/Activity/Activity.h"
#include "Platform/Log/Log.h"
#include "Platform/Notify/Notify.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {
// The output as a program-audio sink; holds the output weakly through its liveness flag.
class Sink : public ProgramAudioSink {
 public:
  Sink(Output* o, std::weak_ptr<bool> alive) : o_(o), alive_(std::move(alive)) {}
  void programAudio(const AudioChunk& chunk) override {
    if (alive_.lock()) o_->programAudio(chunk);
  }

 private:
  Output* o_;
  std::weak_ptr<bool> alive_;
};
}  // namespace

namespace {
std::atomic<Output*> made{nullptr};
}

Output& Output::shared() {
  static Output* o = made = new Output();  // kept to the end: the quit closes it, nothing destroys it
  return *o;
}

Output* Output::ifMade() { return made.load(); }

Output::Output()
    : ndi(std::make_unique<NDIOutput>(OutputSettings::shared())),
      mux_(std::make_unique<SerialQueue>("output.mux")),
      convert_(std::make_unique<SerialQueue>("output.convert")),
      relays_(std::make_unique<RelayManager>()),
      pool_(std::make_shared<AvFramePool>(AV_PIX_FMT_NV12)),
      pattern_(std::make_shared<TestPattern>()) {
  auto pattern = pattern_;
  paint = [pattern](AVFrame* f, int64_t n) { pattern->paint(f, n); };
  wire();
}

Output::~Output() {
  alive_.reset();  // every queued call and callback now sees the output gone
  clock_.stop();
  catchUp_.stop();
  if (running) stop();
  convert_.reset();
  // Fan-outs already under way finish before the recorder they feed goes.
  mux_->drain(5);
  recorder_.reset();
}

void Output::wire() {
  relays_->hasInput = [this] { return running; };
  relays_->size = [this] { return size(); };
  relays_->onChange = [this] { relayChanged(); };
  relays_->onLog = [this](const std::string& id, const std::string& line, bool e) { addLog(id, line, e); };
  relays_->mixFor = [this](const std::string& id) { return mixFor(id); };
  recorder_ = std::make_unique<Recorder>(*mux_);
  recorder_->hasInput = [this] { return running; };
  recorder_->size = [this] { return size(); };
  recorder_->onChange = [this] { changed(); };
  recorder_->onLog = [this](const std::string& line, bool e) { addLog("record", line, e); };
  recorder_->onError = [](const std::string& message) { notify("Recording problem", message); };
}

Recorder& Output::recorder() { return *recorder_; }

void Output::setMixes(std::map<std::string, int> mixes) {
  mixes_ = std::move(mixes);
  for (const auto& id : relays_->order())
    if (auto e = relays_->entry(id); e && e->feed) e->feed->mix = mixFor(id);
  recorder_->mix = mixFor("rec");
}

int Output::mixFor(const std::string& id) const {
  auto it = mixes_.find(id);
  return it == mixes_.end() || it->second < 0 || it->second > 3 ? 0 : it->second;
}

std::shared_ptr<VideoEncoder> Output::encoder() const {
  std::lock_guard<std::mutex> hold(encLock_);
  return encoder_;
}

std::pair<int, int> Output::size() const {
  if (auto e = encoder(); running && e) return {e->width, e->height};
  int w = 1920, h = 1080;
  // Test runs may pick a smaller program ("640x360") to keep the machine free.
  const char* testSize = DataRoot::isTest() ? std::getenv("VL_OUTPUT_SIZE") : nullptr;
  std::string_view given = testSize ? testSize : "";
  size_t x = given.find('x');
  auto a = x == std::string_view::npos ? std::nullopt : Num::parseCount(given.substr(0, x), 64, 7680);
  auto b = x == std::string_view::npos ? std::nullopt : Num::parseCount(given.substr(x + 1), 64, 4320);
  if (sizeOverride) {
    w = sizeOverride->first, h = sizeOverride->second;
  } else if (a && b) {
    w = static_cast<int>(*a), h = static_cast<int>(*b);
  } else if (const Engine* engine = Engine::shared();
             engine && Num::within(engine->studio.width, 64, 7680) && Num::within(engine->studio.height, 64, 4320)) {
    w = engine->studio.width, h = engine->studio.height;  // the show's own resolution
  }
  // Encoders take even sizes only: an odd size loses its last column or row.
  return {w & ~1, h & ~1};
}

std::string Output::statusTip() const {
  auto e = encoder();
  int kbps = e ? e->kbps.load() : OutputSettings::bitrate();
  char mbps[32];
  std::snprintf(mbps, sizeof mbps, "%.1f", kbps / 1000.0);
  return std::to_string(size().second) + "p" + std::to_string(fps) + " · " + mbps + " Mbps · " +
         (e ? e->describe() : std::string("H.264"));
}

void Output::changed() {
  auto call = [this] {
    for (auto& fn : onChange)
      if (fn) fn();
  };
  if (Dispatch::onMain()) call();
  else Dispatch::main([call, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) call();
  });
}

void Output::notify(const std::string& title, const std::string& body) {
  if (DataRoot::isTest()) {
    Log::line("notify: " + title + " · " + body);
    return;
  }
  Notify::post(title, body);
}

void Output::addLog(const std::string& tag, const std::string& line, bool isError) {
  log.push_back({Clock::shared().wall(), tag, line, isError});
  while (log.size() > 300) log.pop_front();
  if (isError && session) {
    json errors = (*session)["errors"].is_array() ? (*session)["errors"] : json::array();
    std::string who = tag;
    for (const auto& d : OutputSettings::shared().destinations)
      if (d.id == tag) who = d.displayName();
    errors.push_back({{"time", Clock::shared().wall() * 1000.0}, {"who", who}, {"line", line}});
    while (errors.size() > 100) errors.erase(errors.begin());
    (*session)["errors"] = errors;
  }
  if (isError || Args::has("--output-log")) Log::line("output[" + tag + "] " + line);
}

bool Output::start(std::optional<int> bitrate) {
  if (running) return true;
  auto [w, h] = size();
  int kbps = bitrate && Num::within(*bitrate, 100, 50000) ? *bitrate : OutputSettings::bitrate();
  std::shared_ptr<VideoEncoder> enc(VideoEncoder::create(w, h, fps, kbps).release());
  if (!enc) {
    error = "This computer cannot encode H.264 here.";
    changed();
    return false;
  }
  if (Engine::shared() && !converter_) converter_ = ProgramConverter::make();
  if (Engine::shared() && !converter_) {
    error = "The output shaders failed to build.";
    changed();
    return false;
  }
  enc->gopSec = gopSec.load();
  std::weak_ptr<bool> alive = alive_;
  enc->onFrame = [this, alive](const EncodedFrame& f) {
    if (alive.lock()) mux_->async([this, alive, f] {
        if (alive.lock()) fanOut(f);
      });
  };
  enc->onError = [this, alive](int status) {
    Dispatch::main([this, alive, status] {
      if (alive.lock()) encoderFailed(status);
    });
  };
  {
    std::lock_guard<std::mutex> hold(encLock_);
    encoder_ = enc;
  }
  encFails_ = 0;
  encRestartPending_ = false;
  lastEncFail_.reset();
  error.clear();
  framesSent = 0;
  framesSkipped = 0;
  startedAt = Clock::shared().wall();
  running = true;
  FrameGrid::period() = 1.0 / fps;
  nextDue_ = FrameGrid::last(Clock::shared().now());
  FrameGrid::due() = nextDue_;
  FrameGrid::slack() = dueSlack;
  if (!sink_) sink_ = std::make_shared<Sink>(this, alive_);
  ProgramAudio::shared().add(sink_);
  ProgramAudio::shared().acquire("output");
  startClock();
  ndi->sync(true);
  relays_->reroute();
  if (recorder_->armed()) recorder_->reroute();
  addLog("output", "Output started: " + std::to_string(w) + "x" + std::to_string(h) + "p" + std::to_string(fps) + ", " +
                       std::to_string(kbps) + " kbps, " + enc->describe(), false);
  changed();
  return true;
}

void Output::stop() {
  if (!running) return;
  running = false;
  FrameGrid::due() = 0;
  clock_.stop();
  catchUp_.stop();
  catchUpQueued_ = false;
  ProgramAudio::shared().remove(sink_.get());
  ProgramAudio::shared().release("output");
  std::shared_ptr<VideoEncoder> enc;
  {
    std::lock_guard<std::mutex> hold(encLock_);
    enc = std::move(encoder_);
  }
  if (enc) {
    // Ended after the frames already queued for conversion and fan-out.
    convert_->async([this, enc] { mux_->async([enc] { enc->invalidate(); }); });
  }
  ndi->sync(false);
  relays_->reroute();
  if (recorder_->armed()) recorder_->reroute();
  addLog("output", "Output stopped", false);
  changed();
}

void Output::encoderFailed(int status) {
  auto enc = encoder();
  if (!running || !enc || encRestartPending_) return;
  double t = Clock::shared().wall();
  if (lastEncFail_ && t - *lastEncFail_ > 30) encFails_ = 0;
  lastEncFail_ = t;
  error = "The video encoder stopped (" + std::to_string(status) + ").";
  addLog("output", error, true);
  if (encFails_ > 4) {
    bool goingOut = !relays_->empty() || !CloudLink::shared().dests.empty();
    bool recording = recorder_->armed();
    std::string message = std::string("The video encoder failed, so nothing is ") +
                          (goingOut ? "going out" : recording ? "being recorded" : "coming out") +
                          ". Start the output again to resume.";
    notify(goingOut ? "Stream stopped" : recording ? "Recording stopped" : "Output stopped", message);
    addLog("output", message, true);
    stop();
    error = "The video encoder failed. Start the output again to resume.";
    changed();
    return;
  }
  ++encFails_;
  encRestartPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  Dispatch::after(0.3, [this, alive, enc, status] {
    if (!alive.lock()) return;
    encRestartPending_ = false;
    if (running && encoder() == enc) {
      enc->invalidate();
      enc->forceKey = true;
      if (enc->make()) {
        error.clear();
        addLog("output", "The video encoder restarted. You are still live.", false);
      } else {
        encoderFailed(status);
      }
    }
    changed();
  });
}

bool Output::setBitrate(int kbps, bool fromAutopilot) {
  if (!Num::within(kbps, 100, 50000)) return false;
  auto enc = encoder();
  if (!enc || !enc->hasSession()) {
    // Only the user's own change becomes the setting; an autopilot step is for one stream.
    if (!fromAutopilot) AppPrefs::set({"bitrate"}, kbps);
    return false;
  }
  if (kbps == enc->kbps.load()) return false;
  enc->kbps = kbps;
  enc->applyRate();
  enc->forceKey = true;
  addLog("output", "Bitrate " + std::to_string(kbps) + " kbps", false);
  changed();
  return true;
}

void Output::keepAwake(bool on) {
  if (on && !awake_) awake_ = Activity::begin("Streaming live");
  if (!on && awake_) {
    awake_->end();
    awake_.reset();
  }
}

void Output::relayChanged() {
  keepAwake(!relays_->empty());
  for (const auto& id : relays_->order()) {
    auto e = relays_->entry(id);
    if (!e) continue;
    std::string current = RelayManager::text(e->status);
    auto it = lastRelayStatus_.find(id);
    std::optional<std::string> previous = it == lastRelayStatus_.end() ? std::nullopt : std::optional(it->second);
    lastRelayStatus_[id] = current;
    if (previous && *previous == current) continue;
    std::string name = e->dest.name;
    if (name.empty()) name = Platforms::shortName(e->dest.platform);
    if (name.empty()) name = e->dest.platform;
    if (previous == "live" && current == "reconnecting")
      notify("Connection lost", name + " dropped. Reconnecting automatically.");
    else if (current == "live" && previous == "reconnecting")
      notify("Reconnected", name + " is live again.");
    else if (current == "failed") {
      std::string text = !e->error.empty() && e->error.find("ffmpeg") == std::string::npos ? e->error : name + " could not connect.";
      if (text.find(name) == std::string::npos) text = name + ": " + text;
      notify("Destination failed", text);
    }
  }
  changed();
}
