// The state reports of the engine script: "log" (program, preview, transition, videos,
// layers, stinger, waits, cameras, keyed layers) and "geo" (the program scene as drawn now).
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/EngineScript.h"
#include "Engine/Stinger.h"
#include "Engine/VideoPicture.h"
#include "Platform/Log/Log.h"

namespace EngineScript {
namespace {
std::string fmt(const char* format, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string listForm(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quoted(items[i]);
  return out + "]";
}

std::string waitForm(const std::map<std::string, Engine::Wait>& waits) {
  if (waits.empty()) return "[:]";
  std::string out = "[";
  bool first = true;
  for (const auto& [k, w] : waits) {
    out += (first ? "" : ", ") + quoted(k) + ": " + quoted(w.why);
    first = false;
  }
  return out + "]";
}

std::string sceneName(const Engine& e, const std::string& id) {
  const Scene* s = e.studio.scene(id);
  return s ? s->name : "-";
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> asleepList() {
  auto& f = EngineLinks::shared().asleep;
  std::vector<std::string> out;
  if (f)
    for (const auto& id : f()) out.push_back(id);
  return out;
}

std::vector<std::string> camOffList() {
  auto& f = EngineLinks::shared().camOffSources;
  return f ? sorted(f()) : std::vector<std::string>{};
}
}  // namespace

void log(Engine& e) {
  std::vector<std::string> videos;
  for (const auto& [id, pic] : e.pictures) {  // the map iterates in ascending id order
    VideoPicture* v = pic ? pic->video() : nullptr;
    if (!v) continue;
    bool playing = v->rate() != 0;
    videos.push_back(fmt("%s[%s%s%s t=%.2f lvl=%.2f lag=%.3f %s]", id.c_str(), playing ? "play" : "stop", v->parked ? " parked" : "",
                         v->manual ? " manual" : "", v->lastTime, double(v->level), v->avLag, playing ? v->lagDebug.c_str() : ""));
  }
  Log::line(fmt("eng: pgm=%s pvw=%s trans=%s p=%.2f ms=%s", sceneName(e, e.programId).c_str(), sceneName(e, e.previewId).c_str(),
                e.trans ? "true" : "false", e.trans ? e.trans->p : 0.0, plain(e.transitionMs).c_str()));
  std::string line = "eng: videos ";
  for (size_t i = 0; i < videos.size(); ++i) line += (i ? " " : "") + videos[i];
  Log::line(line);
  std::vector<std::string> layers;
  if (const Scene* s = e.studio.scene(e.programId))
    for (const auto& l : s->layers) layers.push_back(l.src + (l.hidden ? " hidden" : "") + fmt(" %.2f,%.2f %.2f\u00d7%.2f", l.x, l.y, l.w, l.h));
  auto active = EngineLinks::shared().activeSide ? EngineLinks::shared().activeSide() : std::nullopt;
  Log::line("eng: program layers " + listForm(layers) + " camOff " + listForm(camOffList()) + " asleep " + listForm(asleepList()) +
            " active " + active.value_or("-"));
  Stinger* st = EngineLinks::shared().stinger ? EngineLinks::shared().stinger() : nullptr;
  if (st) {
    Log::line(fmt("eng: stinger %s playing=%d ms=%.0f cut=%.0f", st->name().c_str(), st->playing() ? 1 : 0,
                  st->seeking() ? 0.0 : st->positionMs(), st->cutPointMs()));
  } else {
    Log::line("eng: stinger  playing=0 ms=0 cut=500");
  }
  Log::line("eng: airWait=" + waitForm(e.airWait) + " pvwWait=" + waitForm(e.pvwWait));
  std::vector<std::string> cams;
  for (const auto& [id, pic] : e.pictures)
    if (pic && pic->cameraUsers() >= 0) cams.push_back(id + "[users=" + std::to_string(pic->cameraUsers()) + " " + pic->status() + "]");
  line = "eng: live opened=" + std::to_string(e.opened.size()) + " cams ";
  for (size_t i = 0; i < cams.size(); ++i) line += (i ? " " : "") + cams[i];
  Log::line(line + " asleep=" + listForm(asleepList()) + " camOff=" + listForm(camOffList()));
  for (const auto& scene : e.studio.scenes)
    for (const auto& l : scene.ownLayers()) {
      bool hasCv = l.raw.contains("cv");
      if (!hasCv && l.key.empty()) continue;
      double cv = hasCv && l.raw["cv"].is_number() ? l.raw["cv"].get<double>() : 0;
      std::string keyColor = l.key.contains("color") && l.key["color"].is_string() ? l.key["color"].get<std::string>() : "";
      Log::line("eng: layer " + scene.name + "/" + l.id + " cv=" + plain(cv) + fmt(" zoom=%.3f pan=%.3f,%.3f", l.zoom, l.panx, l.pany) +
                " crop=" + plain(l.crop.l) + "," + plain(l.crop.t) + "," + plain(l.crop.r) + "," + plain(l.crop.b) + " key=" + keyColor);
    }
}

void geo(Engine& e) {
  auto scene = e.frameScene(e.programId);
  std::string line = "eng: geo glide ";
  bool first = true;
  if (scene)
    for (const auto& l : scene->layers) {
      if (l.id == Scene::bgLayerId) continue;
      line += (first ? "" : " | ") + fmt("%s %.3f,%.3f %.3f\u00d7%.3f o%.2f t%.2f b%.1f", l.src.c_str(), l.x, l.y, l.w, l.h, l.opacity, l.tilt, l.blur);
      first = false;
    }
  Log::line(line);
}
}  // namespace EngineScript
