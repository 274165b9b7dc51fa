// The edit transaction: every change of the show after it was loaded comes through `edit`,
// which copies the studio, lets the change work on the copy and applies it with `update`.
#include <cstdlib>
#include <execinfo.h>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/MainCamera.h"
#include "Engine/VideoPicture.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Log/Log.h"

namespace {
std::string layerKey(const Layer& l) {
  auto it = l.raw.find("dirKey");
  if (it != l.raw.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  return l.src;
}

json slotList(const Scene& s) {
  auto it = s.raw.find("slots");
  return (it != s.raw.end() && it->is_array()) ? *it : json::array();
}

bool layoutChanged(const Scene& a, const Scene& b) {
  return Dictionary::str(a.raw, "layout") != Dictionary::str(b.raw, "layout") || slotList(a) != slotList(b);
}

void traceLayout(const Studio& before, const Studio& after) {
  if (!std::getenv("VL_TRACE_LAYOUT")) return;
  json call = AppSettings::shared().ui("call");
  if (!call.is_object()) return;
  std::string id = Dictionary::str(call, "sceneId");
  const Scene* a = before.scene(id);
  const Scene* b = after.scene(id);
  if (!a || !b) return;
  std::string from = Dictionary::str(a->raw, "layout"), to = Dictionary::str(b->raw, "layout");
  if (from == to) return;
  std::string text = "TRACE layout " + from + " \u2192 " + to + "\n";
  void* frames[8];
  int n = backtrace(frames, 8);
  if (char** names = backtrace_symbols(frames, n)) {
    for (int i = 0; i < n; ++i) text += std::string(names[i]) + "\n";
    std::free(names);
  }
  Log::line(text.substr(0, text.size() - 1));
}
}  // namespace

void Engine::edit(const std::function<void(Studio&)>& change) {
  Studio copy = studio;
  copy.programId = programId;
  copy.previewId = previewId;
  copy.transitionType = transitionType;
  copy.transitionMs = transitionMs;
  change(copy);
  traceLayout(studio, copy);
  update(copy);
}

void Engine::startGlides(const Scene& before, const Scene& after, double T) {
  std::map<std::string, Layer> old;
  std::vector<std::string> oldOrder;
  for (const auto& l : before.ownLayers())
    if (old.emplace(layerKey(l), l).second) oldOrder.push_back(layerKey(l));
  SceneAnim anim;
  std::set<std::string> newKeys;
  for (const auto& l : after.ownLayers()) {
    newKeys.insert(layerKey(l));
    LayerAnim la{T, std::nullopt};
    auto it = old.find(layerKey(l));
    if (it != old.end() && !it->second.hidden) {
      const Layer& o = it->second;
      la.from = Frame{o.x, o.y, o.w, o.h, o.radius, o.tilt};
    }
    anim.layers[l.id] = la;
  }
  if (auto cur = anims.find(after.id); cur != anims.end())
    for (const auto& g : cur->second.ghosts)
      if (T - g.t0 < 0.52) anim.ghosts.push_back(g);
  for (const auto& key : oldOrder)
    if (!newKeys.count(key) && !old[key].hidden) anim.ghosts.push_back({old[key], T});
  anims[after.id] = anim;
}

void Engine::carryGlides(const Scene& before, const Scene& after) {
  auto cur = anims.find(after.id);
  if (cur == anims.end() || cur->second.layers.empty()) return;
  std::map<std::string, LayerAnim> byKey;
  for (const auto& l : before.ownLayers()) {
    auto it = cur->second.layers.find(l.id);
    if (it != cur->second.layers.end()) byKey.emplace(layerKey(l), it->second);
  }
  for (const auto& l : after.ownLayers()) {
    if (cur->second.layers.count(l.id)) continue;
    auto it = byKey.find(layerKey(l));
    if (it != byKey.end()) cur->second.layers[l.id] = it->second;
  }
}

void Engine::update(const Studio& given) {
  double t0 = Clock::shared().now();
  // A staged copy of a scene that is gone goes with it, so nothing can later take it to air.
  Studio next = given;
  std::erase_if(next.scenes, [&](const Scene& s) { return s.stagedFor && !given.scene(*s.stagedFor); });
  std::vector<Source> all = next.sources;
  for (auto& bg : next.bgSources()) all.push_back(bg);
  std::map<std::string, Source> newSpecs;
  std::map<std::string, PicturePtr> newPics;
  for (const auto& src : all) {
    newSpecs[src.id] = src;
    if (src.type == "shot") continue;
    auto os = specs.find(src.id);
    auto op = pictures.find(src.id);
    if (os != specs.end() && op != pictures.end() && os->second.pictureKey() == src.pictureKey()) {
      newPics[src.id] = op->second;
    } else if (auto pic = makePicture(src)) {
      newPics[src.id] = pic;
    } else {
      newPics.erase(src.id);
    }
  }
  for (const auto& src : all) {
    if (src.type != "shot") continue;
    std::string cam = Dictionary::str(src.raw, "of");
    if (newPics.count(cam)) {
      newPics[src.id] = newPics[cam];
    } else if (const Source* main = mainCamera(all); main && newPics.count(main->id)) {
      newPics[src.id] = newPics[main->id];
    } else {
      newPics.erase(src.id);
    }
  }
  Studio oldStudio = std::move(studio);
  auto oldSpecs = std::move(specs);
  auto oldPics = std::move(pictures);
  pictures = newPics;
  specs = newSpecs;
  studio = next;
  noteBackgrounds(&oldStudio, oldPics);

  double T = Clock::shared().now();
  for (const auto& scene : studio.scenes) {
    const Scene* before = oldStudio.scene(scene.id);
    if (scene.isPlaylist() || !before) continue;
    if (layoutChanged(*before, scene)) {
      startGlides(*before, scene, T);
    } else {
      carryGlides(*before, scene);
    }
  }
  for (const auto& [id, pic] : oldPics) {
    if (!pic) continue;
    bool kept = false;
    for (const auto& [nid, np] : pictures) kept = kept || np == pic;
    for (const auto& [sid, fade] : bgFades) kept = kept || fade.pic == pic;
    if (!kept) pic->park();
  }
  for (const auto& [id, pic] : pictures) {
    VideoPicture* v = pic ? pic->video() : nullptr;
    auto sp = specs.find(id);
    if (!v || sp == specs.end() || (sp->second.type != "video" && id.rfind("bg:", 0) != 0)) continue;
    Source previous = v->spec();
    v->setSpec(sp->second);
    if (previous.inPt != sp->second.inPt || previous.outPt != sp->second.outPt) v->applySpan();
  }
  if (!cropV2Pending) noteCropV1();
  syncLive();
  applyCamOff();
  for (const auto& [id, src] : specs)
    if (!(liveSpecs.count(id) && oldSpecs.count(id))) liveSpecs[id] = src;
  rebuildProgramSpecs();
  programId = studio.scene(studio.programId) ? studio.programId : "";
  previewId = studio.scene(studio.previewId) ? studio.previewId : "";
  if (trans && (!studio.scene(previewId) || !studio.scene(programId))) dropTransition();
  double t1 = Clock::shared().now();
  gate();
  if (auto& f = EngineLinks::shared().audioSync) f(studio);
  double t2 = Clock::shared().now();
  callChange();
  double t3 = Clock::shared().now();
  callStudioChange();
  if (afvLog()) {
    char line[160];
    double c = Clock::shared().now();
    std::snprintf(line, sizeof line, "update: gate+audio %.0f ms, onChange %.0f ms, onStudioChange %.0f ms", (t2 - t1) * 1000,
                  (t3 - t2) * 1000, (c - t3) * 1000);
    Log::line(line);
    std::snprintf(line, sizeof line, "update total %.0f ms", (Clock::shared().now() - t0) * 1000);
    Log::line(line);
  }
}
