#include "Studio/AddSource/AddSource.h"

#include <QRandomGenerator>
#include <QWidget>

#include "Engine/Engine.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/StudioId.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Model/Layouts/StudioLayouts.h"
#include "Studio/AddSource/AddSourceSpecs.h"

namespace {
void addAction(std::vector<AddSource::Item>& list, std::string label, std::string icon, std::string hint, std::string cat,
               AddSource::Run run) {
  list.push_back({std::move(label), std::move(icon), std::move(hint), std::move(cat), std::move(run)});
}

// Adds with its solo scene, ignoring the anchor.
AddSource::Run adds(std::function<json()> spec) {
  return [spec](QWidget*) { AddSource::add(spec(), true); };
}

// A scene from a layout of the catalogue, put on Preview.
void sceneFromLayout(const std::string& key) {
  const StudioLayout* layout = studioLayout(key);
  Engine* e = Engine::shared();
  if (!layout || !e) return;
  std::string label = layout->label, id;
  e->edit([&](Studio& s) { id = s.addScene(label, key, {}).id; });
  if (!id.empty()) e->setPreview(id);
  Toast::show("New scene from “" + label + "”. Fill its placeholders with Edit scene.", Toast::Kind::guess);
}
}  // namespace

namespace AddSource {
const std::vector<Cat>& cats() {
  static const std::vector<Cat> list{
      {"all", "All", "grid"},       {"capture", "Video & capture", "camera"}, {"people", "Guests", "user"},
      {"screen", "Screen & web", "screen"}, {"media", "Media", "film"},      {"overlay", "Overlays", "type"},
      {"templates", "Templates", "columns"}, {"other", "Other", "more"},
  };
  return list;
}

std::map<std::string, Run>& handlers() {
  static std::map<std::string, Run> table;
  return table;
}

Seams& seams() {
  static Seams s;
  return s;
}

std::vector<Item> items() {
  std::vector<Item> list;
  if (!Engine::shared()) return list;
  addAction(list, "Camera", "camera", "USB, capture card", "capture", cameraMenu);
  addAction(list, "Screen or window", "screen", "", "screen", [](QWidget*) { pickScreen(); });
  for (const auto& ov : AddSourceSpecs::overlays()) {
    std::string kind = ov.kind, label = ov.label;
    addAction(list, ov.label + (ov.dots ? "…" : ""), ov.icon, ov.hint, "overlay",
              adds([kind, label] { return json{{"type", "overlay"}, {"kind", kind}, {"name", label}}; }));
  }
  addAction(list, "Blackmagic…", "cast", "USB, SDI / HDMI, ATEM, cameras", "capture", deckLinkMenu);
  addAction(list, "Guest slot", "user", "Browser guest", "people", [](QWidget*) {
    AddSource::openPeople("guests");
    if (auto& fn = seams().addGuestSlot) fn();
  });
  addAction(list, "Zoom participant", "video", "Join a Zoom meeting", "people", [](QWidget*) {
    if (auto& fn = seams().zoomSheet) fn();
  });
  if (AppSettings::shared().value({"ui", "qelMeet"}) == json(true))
    addAction(list, "QEL Meet participant", "user", "Ostrel Broadcasting Network", "other", [](QWidget*) { AddSource::openPeople("qel"); });
  addAction(list, "Countdown", "clock", "Starting soon", "overlay", adds(AddSourceSpecs::countdown));
  addAction(list, "Website", "globe", "Any web page", "screen", [](QWidget* anchor) { addWebsite(anchor ? anchor->window() : nullptr); });
  addAction(list, "Slides", "presentation", "PowerPoint, Keynote, PDF, Google", "screen", slidesMenu);
  addAction(list, "Video file", "film", "MP4, MOV", "media", [](QWidget* a) { addFiles("video", a ? a->window() : nullptr); });
  addAction(list, "Image or logo", "image", "", "media", [](QWidget* a) { addFiles("image", a ? a->window() : nullptr); });
  addAction(list, "NDI source", "radio", "Network", "capture", ndiMenu);
  addAction(list, "Camera shot", "camera", "Frame part of a camera", "capture", shotMenu);
  addAction(list, "Whiteboard", "edit", "Draw and write", "other", [](QWidget*) {
    json board = Whiteboards::ensure();
    std::string id = board.value("id", "");
    add({{"type", "whiteboard"}, {"name", board.value("name", "Whiteboard")}, {"board", id}}, true);
    if (auto& fn = seams().whiteboardSheet) fn(id);
  });
  addAction(list, "Test pattern", "pattern", "", "other", [](QWidget*) {
    if (Engine* e = Engine::shared()) add(AddSourceSpecs::testPattern(e->studio, int(QRandomGenerator::global()->bounded(360))), true);
  });
  addAction(list, "New template…", "plus", "Draw your own boxes A, B, C…", "templates", [](QWidget*) {
    if (auto& fn = seams().templateDesigner) fn([](const std::string& key) { sceneFromLayout(key); });
  });
  addAction(list, "Scene from a template…", "columns", "Pick a template and fill it", "templates", [](QWidget*) {
    if (auto& fn = seams().newSceneDialog) fn();
  });
  for (const auto& layout : studioLayoutList()) {
    if (!layout.custom) continue;
    std::string key = layout.key;
    addAction(list, layout.label, "columns", std::to_string(layout.rects.size()) + " placeholders", "templates",
              [key](QWidget*) { sceneFromLayout(key); });
  }
  // Items whose only work is a seam nobody filled yet wait for it.
  const std::pair<const char*, std::pair<bool, const char*>> seamed[] = {
      {"Zoom participant", {bool(seams().zoomSheet), "Arrives with Zoom meetings"}},
      {"New template…", {bool(seams().templateDesigner), "Arrives with the template designer"}},
      {"Scene from a template…", {bool(seams().newSceneDialog), "Arrives with the new-scene dialog"}},
  };
  for (auto& item : list) {
    for (const auto& [label, seam] : seamed)
      if (item.label == label && !seam.first) item.waiting = seam.second;
    auto h = handlers().find(item.label);
    if (h != handlers().end() && h->second) {
      item.run = h->second;
      item.waiting.clear();
    }
  }
  return list;
}

std::string add(json spec, bool scene) {
  Engine* e = Engine::shared();
  if (!e) return "";
  if (!spec.is_object()) spec = json::object();
  auto given = spec.find("id");
  std::string id = given != spec.end() && given->is_string() && !given->get<std::string>().empty() ? given->get<std::string>() : studioId();
  spec["id"] = id;
  // A second add of one id (a double click, a replayed action) must not make a twin record.
  if (e->studio.source(id)) return id;
  if (!spec.contains("owner") && !spec.contains("studioOnly")) spec["owner"] = "studio";
  auto named = spec.find("name");
  std::string name = named != spec.end() && named->is_string() ? named->get<std::string>() : "";
  e->edit([&](Studio& s) {
    if (s.source(id)) return;
    s.sources.push_back(Source::fromJSON(spec));
    if (!scene) return;
    for (const auto& sc : s.scenes) {
      auto layout = sc.raw.find("layout");
      auto cells = sc.raw.find("slots");
      if (layout != sc.raw.end() && *layout == "solo" && cells != sc.raw.end() && cells->is_array() && !cells->empty() &&
          (*cells)[0] == id)
        return;
    }
    s.addScene(name, "solo", {id});
  });
  return id;
}
}  // namespace AddSource
