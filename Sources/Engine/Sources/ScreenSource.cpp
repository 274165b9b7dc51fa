#include "Engine/Sources/ScreenSource.h"

#include <algorithm>
#include <chrono>

#include "Engine/Engine.h"
#include "Engine/Sources/ScreenArea.h"
#include "Platform/ScreenCapture/PortalScreenCast.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Platform/ScreenCapture/AppSound.h"

ScreenSource::ScreenSource(Source spec) : LiveSource(std::move(spec)) {
  setStatus("Screen not shared");
  restoreToken_ = Dictionary::str(Dictionary::obj(this->spec.raw, "screen"), "restoreToken");
}

ScreenSource::~ScreenSource() {
  stop();
  *gen_ = -1;  // status hops still queued find the source gone
}

std::optional<ScreenSource::Target> ScreenSource::find(const Source& spec,
                                                       const std::vector<ScreenCapture::Display>& displays,
                                                       const std::vector<ScreenCapture::Window>& windows) {
  if (Dictionary::boolean(spec.raw, "android")) {
    std::optional<ScreenCapture::Window> mirror = findMirror(windows);
    if (!mirror) return std::nullopt;
    // Shown whole, its aspect kept, in a 2160 square.
    return Target{mirror->id, {}, QSize(2160, 2160), {mirror->pid}};
  }
  json memo = Dictionary::obj(spec.raw, "screen");
  std::string kind = Dictionary::str(memo, "kind");
  if (kind == "window" || kind == "app") {
    std::string app = Dictionary::str(memo, "app"), title = Dictionary::str(memo, "title");
    std::vector<ScreenCapture::Window> mine;
    for (const auto& w : windows)
      if (w.app == app) mine.push_back(w);
    const ScreenCapture::Window* pick = nullptr;
    if (kind == "app") {
      // X11 cannot hide the other applications: the app's largest window stands for it.
      for (const auto& w : mine)
        if (!pick || int64_t(w.width) * w.height > int64_t(pick->width) * pick->height) pick = &w;
    }
    if (!pick) {
      for (const auto& w : mine)
        if (w.title == title) pick = pick ? pick : &w;
      if (!pick && !title.empty())
        for (const auto& w : mine)
          if (w.title.rfind(title, 0) == 0) pick = pick ? pick : &w;
      if (!pick && title.empty() && !mine.empty()) pick = &mine.front();
    }
    if (!pick) return std::nullopt;
    std::vector<uint32_t> sound{pick->pid};
    if (kind == "app")
      for (const auto& w : mine)
        if (std::find(sound.begin(), sound.end(), w.pid) == sound.end()) sound.push_back(w.pid);
    return Target{pick->id, {}, ScreenArea::output(pick->width, pick->height), sound};
  }
  if (displays.empty()) return std::nullopt;
  // A displayId that is not a whole 32-bit number names no display: the first one is taken.
  const ScreenCapture::Display* d = &displays.front();
  if (std::optional<double> id = Num::within(Dictionary::num(memo, "displayId", -1), 0, 4294967295.0))
    for (const auto& c : displays)
      if (c.id == static_cast<uint32_t>(*id)) d = &c;
  // Only a memo that names a display takes a part of it.
  QRect area = ScreenArea::part(kind == "display" ? Dictionary::obj(spec.raw, "frame") : json(), d->width, d->height);
  area.translate(d->x, d->y);
  return Target{std::nullopt, area, ScreenArea::output(area.width(), area.height()), {}};
}

std::optional<ScreenCapture::Window> ScreenSource::findMirror(const std::vector<ScreenCapture::Window>& windows) {
  auto big = [](const ScreenCapture::Window& w) { return w.width > 100 && w.height > 100; };
  for (const auto& w : windows)
    if (w.title == "Android phone" && big(w)) return w;
  const ScreenCapture::Window* best = nullptr;
  for (const auto& w : windows)
    if (big(w) && QString::fromStdString(w.app).toLower().contains("scrcpy") &&
        (!best || int64_t(w.width) * w.height > int64_t(best->width) * best->height))
      best = &w;
  if (!best) return std::nullopt;
  return *best;
}

void ScreenSource::start() {
  if (running_) return;
  if (thread_.joinable()) thread_.join();  // a capture that failed or stopped on its own
  int64_t g = ++*gen_;
  const bool android = Dictionary::boolean(spec.raw, "android");
  if (!spec.raw.contains("screen") && !android) {
    setStatus("Screen not shared");
    return;
  }
  quit_ = false;
  running_ = true;
  if ((Dictionary::boolean(spec.raw, "sound") || android) && !sound_) sound_ = SoundFeed::named(spec.id);
  thread_ = std::thread([this, g, token = restoreToken_] { run(g, token); });
}

void ScreenSource::restart() {
  stop();
  restoreToken_.clear();
  start();
}

void ScreenSource::stop() {
  ++*gen_;
  quit_ = true;
  if (thread_.joinable()) thread_.join();
}

// Wayland: the desktop's chooser picks the display or window; the restore token it hands back
// goes into the memo so the next start finds the same content without asking.
std::unique_ptr<ScreenCapture::Grabber> ScreenSource::openPortal(const std::string& token) {
  json memo = Dictionary::obj(spec.raw, "screen");
  std::string kind = Dictionary::str(memo, "kind");
  ScreenCapture::PortalResult r = ScreenCapture::openPortal(kind == "window" || kind == "app", token);
  if (!r.grabber) Log::line("screen " + spec.name + ": " + r.error);
  if (r.grabber && !r.restoreToken.empty() && r.restoreToken != token)
    Dispatch::main([this, alive = gen_, id = spec.id, restore = r.restoreToken] {
      if (*alive >= 0) restoreToken_ = restore;  // -1: the source is gone
      if (Engine* e = Engine::shared())
        e->edit([&](Studio& st) {
          for (auto& s : st.sources)
            if (s.id == id) {
              if (!s.raw["screen"].is_object()) s.raw["screen"] = json::object();
              s.raw["screen"]["restoreToken"] = restore;
            }
        });
    });
  return std::move(r.grabber);
}

void ScreenSource::letThrough(uint32_t window) {
  if (!capturing() || Dictionary::str(Dictionary::obj(spec.raw, "screen"), "kind") != "display") return;
  if (DataRoot::isTest()) Log::line("screen: let window " + std::to_string(window) + " through");
}

void ScreenSource::say(int64_t gen, std::string text) {
  auto token = gen_;
  Dispatch::main([this, token, gen, text = std::move(text)] {
    if (*token == gen) setStatus(text);
  });
}

void ScreenSource::run(int64_t gen, std::string restoreToken) {
  struct Ended {
    std::atomic<bool>& running;
    ~Ended() { running = false; }
  } ended{running_};
  std::unique_ptr<ScreenCapture::Grabber> grabber;
  std::vector<uint32_t> soundOf;  // a portal's choice names no program: every other one
  std::optional<QSize> out;
  const bool android = Dictionary::boolean(spec.raw, "android");
  if (ScreenCapture::portalSession() && !android) {
    grabber = openPortal(restoreToken);
  } else {
    std::optional<Target> t = find(spec, ScreenCapture::displays(), ScreenCapture::windows());
    if (!t) return say(gen, "Choose this screen or window again");
    soundOf = t->soundOf;
    if (android) out = t->out;
    grabber = t->window ? ScreenCapture::openWindow(*t->window)
                        : ScreenCapture::openArea(t->area.x(), t->area.y(), t->area.width(), t->area.height());
  }
  const bool withSound = Dictionary::boolean(spec.raw, "sound") || android;
  if (!grabber) return say(gen, "Screen capture failed");
  grabber->setCursor(!android);  // a phone's mirror shows no pointer
  std::unique_ptr<ScreenCapture::AppSound> sound;
  if (withSound) {
    std::string error;
    std::shared_ptr<SoundFeed> feed = sound_;
    sound = ScreenCapture::AppSound::open(
        soundOf, [feed](const float* const* planes, int frames, double rate) {
          if (feed) feed->writeLive(planes, 2, frames, rate);
        },
        error);
    if (!sound) {
      Log::line("screen " + spec.name + ": sound: " + error);
      return say(gen, "The computer\u2019s sound could not be shared. Try again with Share sound off.");
    }
  }
  if (!out) out = ScreenArea::output(grabber->width(), grabber->height());
  say(gen, std::to_string(out->width()) + "×" + std::to_string(out->height()));
  auto interval = std::chrono::microseconds(Dictionary::boolean(spec.raw, "motion") ? 16667 : 33333);
  auto next = std::chrono::steady_clock::now();
  int failures = 0;
  while (!quit_) {
    if (FramePtr f = grabber->grab(*pool_)) {
      failures = 0;
      push(std::move(f), 0);
    } else if (++failures == 30) {
      // A window that closed (or a display that went) reads nothing any more.
      return say(gen, "Screen sharing stopped");
    }
    next += interval;
    auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;
    // Short sleeps so that stop never waits long.
    while (!quit_ && std::chrono::steady_clock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
