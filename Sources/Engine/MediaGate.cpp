#include "Engine/MediaGate.h"

#include <cmath>
#include <set>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/EngineScript.h"
#include "Helpers/Num.h"
#include "Engine/Sources/TestSource.h"
#include "Engine/Sources/VideoSource.h"

namespace {
VideoSource* videoOf(const PicturePtr& p) { return dynamic_cast<VideoSource*>(p.get()); }

VideoSource* videoOf(Engine& e, const std::string& id) { return videoOf(e.picture(id)); }

// A camera shot stands for the camera it frames.
std::string shotOf(Engine& e, const std::string& id) {
  auto spec = e.spec(id);
  if (!spec || spec->type != "shot") return {};
  auto it = spec->raw.find("of");
  return it != spec->raw.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void addScene(Engine& e, const std::string& sceneId, std::set<std::string>& ids) {
  if (auto scene = e.drawable(sceneId))
    for (const Layer& l : scene->layers) ids.insert(l.src);  // hidden layers too
}
}  // namespace

void MediaGate::install() {
  auto& links = EngineLinks::shared();
  links.gate = [] {
    if (Engine* e = Engine::shared()) gate(*e);
  };
  links.mediaIn = [](const std::string& from, const std::string& to) {
    if (Engine* e = Engine::shared()) mediaIn(*e, from, to);
  };
  // Script commands: "media=<id>|<verb>" (play when no verb) and "points=<id>|<in>|<out>",
  // where a point that is missing or not a number passes no value.
  EngineScript::add("media", [](Engine& e, const std::string&, const std::vector<std::string>& args) {
    if (args.empty()) return;
    mediaCmd(e, args[0], args.size() > 1 && !args[1].empty() ? args[1] : "play");
  });
  EngineScript::add("points", [](Engine& e, const std::string&, const std::vector<std::string>& args) {
    if (args.empty()) return;
    auto point = [&](size_t i) -> std::optional<double> {
      if (i >= args.size()) return std::nullopt;
      auto v = Num::parse(args[i]);
      return v && std::isfinite(*v) ? v : std::nullopt;
    };
    setVidPoints(e, args[0], point(1), point(2));
  });
}

void MediaGate::gate(Engine& e) {
  std::set<std::string> wanted;
  addScene(e, e.programId, wanted);
  if (e.trans) addScene(e, e.previewId, wanted);
  if (auto& overlaySlots = EngineLinks::shared().slotSources)
    for (const auto& [src, on] : overlaySlots()) wanted.insert(src);  // on or off
  for (const std::string& id : std::set<std::string>(wanted))
    if (auto spec = e.spec(id); spec && spec->type == "shot") wanted.insert(shotOf(e, id));

  std::set<const Picture*> pw, pc;
  for (const std::string& id : wanted)
    if (PicturePtr p = e.picture(id)) pw.insert(p.get());

  std::set<std::string> previewIds;
  if (auto scene = e.drawable(e.previewId)) {
    for (const Layer& l : scene->layers) {
      previewIds.insert(l.src);
      std::string id = l.src;
      if (e.spec(id) && e.spec(id)->type == "shot") {
        id = shotOf(e, id);
        previewIds.insert(id);
      }
      if (!e.trans && e.previewId != e.programId)
        if (PicturePtr p = e.picture(id); p && !pw.count(p.get())) pc.insert(p.get());
    }
  }

  std::set<const Picture*> handled;
  for (const auto& [id, pic] : e.pictures) {
    VideoSource* v = videoOf(pic);
    if (!v || !handled.insert(v).second) continue;
    if (v->manual || v->asleep) continue;
    if (pw.count(v)) {
      if (v->parked) v->play(!v->background());
      else if (v->active || v->spec().mode == "take" || v->userPaused) continue;
      else v->play(false);
    } else if (pc.count(v)) {
      v->cue();
    } else {
      v->park();
    }
  }

  std::set<std::string> shown = wanted;
  shown.insert(previewIds.begin(), previewIds.end());
  for (const auto& [id, pic] : e.pictures)
    if (auto* t = dynamic_cast<TestSource*>(pic.get())) t->setShown(!shown.empty() && shown.count(id));
}

void MediaGate::mediaIn(Engine& e, const std::string& from, const std::string& to) {
  std::set<std::string> before = e.sourceIds(from);
  for (const std::string& id : e.sourceIds(to)) {
    if (before.count(id) || id.rfind("bg:", 0) == 0) continue;
    PicturePtr p = e.picture(id);
    if (!p) continue;
    if (auto* v = videoOf(p); v && e.holdVideos) v->holdAtEnd = true;
    p->play(true);
  }
}

bool MediaGate::mediaPlaying(Engine& e, const std::string& id) {
  VideoSource* v = videoOf(e, id);
  return v && v->rate() != 0;
}

void MediaGate::mediaCmd(Engine& e, const std::string& id, const std::string& command) {
  VideoSource* v = videoOf(e, id);
  if (!v) return;
  if (command == "play" || command == "pause" || command == "restart" || command == "air") {
    v->command(command);
  } else if (command == "loop" || command == "take") {
    e.edit([&](Studio& s) {
      for (Source& src : s.sources)
        if (src.id == id) {
          src.mode = command;
          src.raw["mode"] = command;
          break;
        }
    });
    // The edit may have replaced the picture: look it up again.
    VideoSource* now = videoOf(e, id);
    if (command == "loop" && now && now->rate() == 0 && !now->parked && !now->userPaused) now->command("play");
  }
}

std::optional<MediaGate::State> MediaGate::mediaState(Engine& e, const std::string& id) {
  VideoSource* v = videoOf(e, id);
  if (!v) return std::nullopt;
  State s;
  s.playing = v->rate() != 0;
  s.time = v->lastTime;
  s.duration = v->duration();
  VideoSource::Span span = v->span();
  s.inPt = span.in;
  s.outPt = span.out;
  s.ended = v->ended;
  return s;
}

void MediaGate::mediaSeek(Engine& e, const std::string& id, double to) {
  if (VideoSource* v = videoOf(e, id)) v->seekTo(std::isfinite(to) ? std::max(to, 0.0) : 0.0);
}

void MediaGate::setVidPoints(Engine& e, const std::string& id, std::optional<double> in, std::optional<double> out) {
  VideoSource* v = videoOf(e, id);
  double d = v ? v->duration() : 0;
  auto clean = [](std::optional<double> x) -> std::optional<double> {
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return std::max(*x, 0.0);
  };
  in = clean(in);
  out = clean(out);
  if (d > 0 && in) in = std::min(*in, std::max(d - 0.5, 0.0));
  if (in && out && *in + 0.5 >= *out) out.reset();
  e.edit([&](Studio& s) {
    for (Source& src : s.sources)
      if (src.id == id) {
        src.inPt = in.value_or(0);
        src.outPt = out.value_or(0);
        if (in) src.raw["inPt"] = *in;
        else src.raw.erase("inPt");
        if (out) src.raw["outPt"] = *out;
        else src.raw.erase("outPt");
        break;
      }
  });
  VideoSource* now = videoOf(e, id);
  auto spec = e.spec(id);
  if (!now || !spec) return;
  Source old = now->spec();
  now->setSpec(*spec);
  if (old.inPt != spec->inPt || old.outPt != spec->outPt) now->applySpan();
}
