// Where a point of the program lands (a whiteboard page, a slide, or the live picture) and the
// page edits every stroke, erasure and undo step on a board or slide goes through.
#include <algorithm>
#include <set>

#include "Engine/Engine.h"
#include "Engine/LayerGeom.h"
#include "Engine/Sources/PaintedSource.h"
#include "Engine/Sources/SlidesSource.h"
#include "Engine/Sources/Whiteboards.h"
#include "Engine/UpNext.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"
#include "Studio/Ink/MonitorInk.h"

namespace {
std::string rawText(const Source& s, const char* key) { return Dictionary::str(s.raw, key); }

int slideIndex(const std::string& sourceId) {
  auto slides = SlidesSource::of(sourceId);
  if (!slides) return 0;
  return slides->want() >= 0 ? int(std::min<int64_t>(slides->want(), 1 << 30)) : slides->shownIndex();
}
}  // namespace

MonitorInk::Hit MonitorInk::targetAt(QPointF at) const {
  Hit liveHit;
  auto map = UpNext::shared().liveMap;
  double s = map.s > 0 ? map.s : 1;
  QPointF q((at.x() - map.x) / s, (at.y() - map.y) / s);
  if (q.x() < 0 || q.x() > 1 || q.y() < 0 || q.y() > 1) return liveHit;
  Engine* e = engine();
  if (!e || e->trans || !e->programTex) return liveHit;
  auto scene = e->drawable(e->programId);
  if (!scene) return liveHit;
  double W = e->programTex->width(), H = e->programTex->height();
  for (auto it = scene->layers.rbegin(); it != scene->layers.rend(); ++it) {
    if (it->hidden) continue;
    auto spec = e->specs.find(it->src);
    if (spec == e->specs.end() || (spec->second.type != "whiteboard" && spec->second.type != "slides")) continue;
    auto* painted = dynamic_cast<PaintedSource*>(e->picture(it->src).get());
    if (!painted || !painted->status().empty()) continue;
    double sw = painted->width(), sh = painted->height();
    auto g = layerGeom(*it, &spec->second, W, H, sw, sh);
    if (!g || g->empty) continue;
    QPointF px(q.x() * W, q.y() * H);
    if (px.x() < g->bx || px.x() > g->bx + g->bw || px.y() < g->by || px.y() > g->by + g->bh) continue;
    Hit hit;
    LayerGeom geo = *g;
    hit.map = [map, s, W, H, geo, sw, sh](QPointF p) {
      QPointF Q((p.x() - map.x) / s * W, (p.y() - map.y) / s * H);
      return QPointF(((Q.x() - geo.dx) / geo.dw * geo.cw + geo.cx) / sw, ((Q.y() - geo.dy) / geo.dh * geo.ch + geo.cy) / sh);
    };
    hit.scale = (sh / geo.ch) * (geo.dh / H) * s;
    if (spec->second.type == "whiteboard") {
      auto board = Whiteboards::current(rawText(spec->second, "board"));
      json record = board ? *board : Whiteboards::ensure();
      hit.target = {Target::Kind::board, Dictionary::str(record, "id"), "", 0};
    } else {
      hit.target = {Target::Kind::slide, "", rawText(spec->second, "deck"), slideIndex(it->src)};
    }
    return hit;
  }
  return liveHit;
}

std::vector<MonitorInk::Target> MonitorInk::targetsOnAir() const {
  std::vector<Target> out;
  Engine* e = engine();
  if (!e) return out;
  auto scene = e->drawable(e->programId);
  if (!scene) return out;
  std::set<std::string> seen;
  for (const Layer& l : scene->layers) {
    auto spec = e->specs.find(l.src);
    if (l.hidden || spec == e->specs.end()) continue;
    Target t;
    if (spec->second.type == "whiteboard") {
      auto board = Whiteboards::current(rawText(spec->second, "board"));
      if (!board) continue;
      t = {Target::Kind::board, Dictionary::str(*board, "id"), "", 0};
    } else if (spec->second.type == "slides") {
      t = {Target::Kind::slide, "", rawText(spec->second, "deck"), slideIndex(l.src)};
    } else {
      continue;
    }
    std::string key = t.kind == Target::Kind::board ? "b" + t.board : "s" + t.deck + "|" + std::to_string(t.idx);
    if (seen.insert(key).second) out.push_back(t);
  }
  return out;
}

json MonitorInk::pageStrokes(const Target& t, int page) const {
  if (t.kind == Target::Kind::board) {
    auto board = Whiteboards::current(t.board);
    if (!board) return json::array();
    json pages = Whiteboards::pages(*board);
    return page >= 0 && size_t(page) < pages.size() ? pages[size_t(page)] : json::array();
  }
  if (t.kind == Target::Kind::slide) {
    json ink = AppSettings::shared().ui("slideInk");
    json deck = ink.is_object() && ink.contains(t.deck) && ink[t.deck].is_object() ? ink[t.deck] : json::object();
    std::string key = std::to_string(t.idx);
    return deck.contains(key) && deck[key].is_array() ? deck[key] : json::array();
  }
  return json::array();
}

void MonitorInk::setStrokes(const Target& t, int page, const std::function<void(json&)>& edit) {
  if (t.kind == Target::Kind::board) {
    auto board = Whiteboards::current(t.board);
    if (!board) return;
    json pages = Whiteboards::pages(*board);
    if (page >= 0 && size_t(page) < pages.size()) {
      edit(pages[size_t(page)]);
      (*board)["pages"] = pages;
    }
    Whiteboards::save(*board, false);
    Whiteboards::touch();
  } else if (t.kind == Target::Kind::slide) {
    json ink = AppSettings::shared().ui("slideInk");
    if (!ink.is_object()) ink = json::object();
    json deck = ink.contains(t.deck) && ink[t.deck].is_object() ? ink[t.deck] : json::object();
    std::string key = std::to_string(t.idx);
    json list = json::array();
    if (deck.contains(key) && deck[key].is_array())
      for (const json& s : deck[key])
        if (s.is_object()) list.push_back(s);
    edit(list);
    deck[key] = list;
    ink[t.deck] = deck;
    AppSettings::shared().set({"ui", "slideInk"}, ink);
    SlidesSource::inkChanged();
  }
}
