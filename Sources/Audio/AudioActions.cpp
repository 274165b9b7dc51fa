#include "Audio/AudioActions.h"

#include <cstdio>
#include <memory>

#include "App/Actions/Actions.h"
#include "Audio/AudioEngine.h"
#include "Audio/Denoise/DenoiseTest.h"
#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Model/ShowStore.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace AudioActions {
namespace {
AudioEngine& mixer() { return AudioEngine::shared(); }

std::string tf(bool b) { return b ? "true" : "false"; }

// A list text: ["a", "b"].
std::string listText(const json& items) {
  std::string s = "[";
  for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + items[i].dump(-1, ' ', false, json::error_handler_t::replace);
  return s + "]";
}

// A number in its shortest form that reads back the same, whole numbers with ".0".
std::string shortest(double v) {
  char buf[64];
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  std::string s = buf;
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

std::string dictText(const json& d) {
  if (!d.is_object() || d.empty()) return "[:]";
  std::string s = "[";
  bool first = true;
  for (auto it = d.begin(); it != d.end(); ++it) {
    s += (first ? "" : ", ") + json(it.key()).dump() + ": " + it.value().dump(-1, ' ', false, json::error_handler_t::replace);
    first = false;
  }
  return s + "]";
}

void state(const std::string& label) {
  auto& m = mixer();
  std::string s = "audio-actions: " + label + ": monitor=" + tf(m.monitor.on) +
                  " micMuted=" + tf(AppSettings::shared().uiBool("micMuted", false)) + " mics=[";
  bool first = true;
  for (auto& c : m.channels) {
    if (c->kind != AudioChannel::Kind::mic) continue;
    s += (first ? "" : ",") + c->name + "=" + (c->mute ? "muted" : "on");
    first = false;
  }
  s += "] music=[";
  if (auto c = m.musicBed()) {
    char g[32];
    std::snprintf(g, sizeof g, "%.2f", c->gain);
    s += std::string("gain=") + g + " playing=" + (c->bed && c->bed->wantPlay() ? "yes" : "no") +
         " tracks=" + std::to_string(c->bed ? c->bed->tracks() : 0);
  } else {
    s += "none";
  }
  json unhandled = json::array();
  for (auto& id : Actions::unhandled())
    if (id == "mic" || id == "monitor" || id.rfind("music", 0) == 0) unhandled.push_back(id);
  s += "] streamMuted=" + tf(m.streamMuted) + " unhandled-audio=" + listText(unhandled);
  Log::line(s);
}

void noteLine(const char* head) {
  auto& m = mixer();
  Log::line(std::string("audio-actions: ") + head + "note=\"" + m.monitorNote + "\" saved=" +
            dictText(Dictionary::obj(m.audioJSON(), "monitor")));
}

void meetingAndScreen(std::shared_ptr<AudioFeed> meeting) {
  auto& m = mixer();
  int64_t frames = meeting->wPub.load(std::memory_order_acquire) - meeting->rPub.load(std::memory_order_acquire);
  Log::line("audio-actions: meeting feed frames in 0.5 s = " + std::to_string(frames));
  m.meetingFeedStop();
  const Studio* show = m.host.studio ? m.host.studio() : nullptr;
  if (!show) return;
  std::string screen;
  for (auto& s : show->sources)
    if (s.type == "screen") {
      screen = s.id;
      break;
    }
  if (screen.empty()) return;
  auto feed = AudioFeed::named(screen);
  if (auto at = feed->beginWrite(128, 48000)) {
    for (int i = 0; i < 128; ++i) feed->frame(*at + i)[0] = feed->frame(*at + i)[1] = 0;
    feed->endWrite(128);
  }
  Dispatch::after(0.3, [screen] {
    auto& m = mixer();
    auto c = m.channel(screen);
    if (!c) {
      Log::line("audio-actions: screen channel missing");
      return;
    }
    Log::line("audio-actions: screen channel name=" + c->name + " toMeeting=" + tf(Dictionary::boolean(c->fx, "toMeeting", true)) +
              " order=" + listText(m.mixOrderJSON()));
    m.setGain(screen, 0.6);
    m.setFx(screen, {{"toMeeting", true}});
    if (m.channels.size() > 1 && m.channels.front() != m.channels.back()) m.move(m.channels.back()->id, m.channels.front()->id, false);
    m.commit();
    const Studio* show = m.host.studio ? m.host.studio() : nullptr;
    const Source* src = show ? show->source(screen) : nullptr;
    json raw = src ? src->raw : json::object();
    json content = json::object();
    for (auto& s : Dictionary::arr(ShowStore::content(), "sources"))
      if (Dictionary::str(s, "id") == screen) content = s;
    Log::line("audio-actions: after move order=" + listText(m.mixOrderJSON()) + " screen raw gain=" +
              shortest(Dictionary::num(raw, "gain", -1)) + " soundToMeeting=" + tf(Dictionary::boolean(raw, "soundToMeeting", false)) +
              " content gain=" + shortest(Dictionary::num(content, "gain", -1)) +
              " fx.toMeeting=" + tf(Dictionary::boolean(Dictionary::obj(content, "fx"), "toMeeting", false)));
  });
}
}  // namespace

const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      {"monitor", [] { mixer().setMonitor(!mixer().monitor.on); }},
      {"mic", [] { mixer().toggleMic(); }},
      {"music", [] { mixer().quickMusic(); }},
      {"music:next",
       [] {
         if (auto c = mixer().musicBed()) mixer().musicCmd(c->id, MusicBed::Command::next);
       }},
      {"music:prev",
       [] {
         if (auto c = mixer().musicBed()) mixer().musicCmd(c->id, MusicBed::Command::previous);
       }},
      {"music:up", [] { mixer().musicStep(true); }},
      {"music:down", [] { mixer().musicStep(false); }},
  };
  return r;
}

void install() {
  for (auto& r : rows()) Actions::registerHandler(r.id, r.run);
  DenoiseTest::install();
  if (Args::has("--audio-actions")) Dispatch::after(3.0, [] { selfTest(); });
}

void selfTest() {
  auto& m = mixer();
  state("start");
  noteLine("monitor ");
  bool was = m.monitor.on;
  Actions::run("monitor");
  state("monitor");
  if (m.monitor.on != was) {
    Actions::run("monitor");
    state("monitor again");
  }
  noteLine("after the monitor switch ");
  Actions::run("mic");
  state("mic");
  Actions::run("mic");
  state("mic again");
  Actions::run("music:up");
  state("music:up");
  Actions::run("music:down");
  state("music:down");
  if (auto c = m.musicBed(); c && c->bed && c->bed->tracks() > 0) {
    Actions::run("music");
    state("music");
    if (c->bed->wantPlay()) {
      Actions::run("music");
      state("music again");
    }
  }
  auto calls = std::make_shared<int>(0);
  m.onStreamMuted.push_back([calls] { ++*calls; });
  m.setStreamMuted(!m.streamMuted);
  state("stream muted");
  Dispatch::after(0.4, [calls] {
    auto& m = mixer();
    char gain[32];
    std::snprintf(gain, sizeof gain, "%.4f", double(m.mixer.muteC));
    m.setStreamMuted(!m.streamMuted);
    state(std::string("stream unmuted (out gain while muted ") + gain + ", indicator called " + std::to_string(*calls) + "x)");
  });
  auto meeting = m.meetingFeedStart();
  Dispatch::after(0.5, [meeting] { meetingAndScreen(meeting); });
}
}  // namespace AudioActions
