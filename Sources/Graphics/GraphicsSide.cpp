// The side panel's state at a frame: its slide and word-by-word reveal, whether it still needs
// drawing, the width and shape it glides between, its background video and the readings of
// its dictionary every painter shares.
#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Graphics/Graphics.h"
#include "Graphics/Side/SideTiming.h"
#include "Helpers/Dictionary.h"
#include "Model/Source.h"

std::optional<Graphics::SideState> Graphics::sideState(double t) const {
  SideTiming::Clocks clocks{sideTextT0, sidePosFrom.first, sidePosFrom.second};
  auto s = SideTiming::state(side.j, side.on, side.t0, sideWords().size(), clocks, t);
  if (!s) return std::nullopt;
  return SideState{s->p, std::move(s->words)};
}

bool Graphics::sideIsActive(double t) const {
  if (sideStyle() == "reveal") return side.on || t - side.t0 < 900;
  if (auto s = sideState(t))
    if (s->p > 0.0005 || std::any_of(s->words.begin(), s->words.end(), [](double v) { return v > 0; })) return true;
  auto tm = SideTiming::sideT(side.j);
  bool moving = t - sidePointT0 < 700 / SideTiming::panelSpeed(side.j) || t - sidePosFrom.second < tm.glide + 50 ||
                t - sideWidth.t0 < tm.glide + 50 || t - sideShapeFrom.second < tm.glide + 50 || sideFitPrev.has_value();
  return side.on && moving;
}

std::string Graphics::sideStyle() const {
  std::string s = Dictionary::str(side.j, "style");
  for (const char* known : {"side", "band", "corner", "points", "reveal"})
    if (s == known) return s;
  return "side";
}

std::string Graphics::sideShape() const {
  std::string style = sideStyle();
  if (style != "side" && style != "points") return "plain";
  std::string s = Dictionary::str(side.j, "shape");
  for (const char* known : {"plain", "card", "circle", "slant", "float"})
    if (s == known) return s;
  return "plain";
}

std::vector<std::string> Graphics::sideWords() const {
  auto words = SideTiming::allWords(side.j);
  if (sideStyle() != "side" || !sideFit || sideFit->words != words || sideFit->pages.size() < 2) return words;
  const auto& lines = sideFit->lines;
  if (lines.empty() || lines.front().empty() || lines.back().empty()) return words;
  int a = lines.front().front(), b = lines.back().back();
  if (b < a || size_t(b) >= words.size() || (a == 0 && size_t(b) + 1 == words.size())) return words;
  return {words.begin() + a, words.begin() + b + 1};
}

double Graphics::sideWidthAt(double t) const {
  double glide = SideTiming::sideT(side.j).glide;
  return sideWidth.from + (sideWidth.to - sideWidth.from) * SideTiming::ease(side.j, (t - sideWidth.t0) / glide);
}

long Graphics::sidePage() const {
  double v = Dictionary::num(side.j, "page", 0);
  return std::isfinite(v) && v >= 0 && v < 1e6 ? long(v) : 0;
}

void Graphics::setSideSize(const std::string& stage) { setGfx("side", {{"size", stage}}); }

void Graphics::setSideShape(const std::string& shape) { setGfx("side", {{"shape", shape}}); }

void Graphics::sideClocks(const json& change) {
  // Whatever changes the size or shape: while on it glides from what shows now, while off it jumps.
  double now = ms();
  bool on = side.on;
  if (auto it = change.find("on"); it != change.end() && it->is_boolean()) on = it->get<bool>();
  if (auto it = change.find("size"); it != change.end() && it->is_string()) {
    double share = SideTiming::sideStage(it->get<std::string>());
    if (share != sideWidth.to) sideWidth = on && side.on ? SideWidth{sideWidthAt(now), share, now} : SideWidth{share, share, 0};
  }
  if (auto it = change.find("shape"); it != change.end() && it->is_string() && it->get<std::string>() != Dictionary::str(side.j, "shape"))
    sideShapeFrom = on && side.on ? std::make_pair(sideShape(), now) : std::make_pair(it->get<std::string>(), 0.0);
}

void Graphics::sideBgTick(double hostTime) {
  Engine* e = engine();
  if (!e) return;
  json bg = Dictionary::obj(side.j, "bg");
  std::string path = Dictionary::str(bg, "type") == "video" ? Dictionary::str(bg, "path") : "";
  if (!path.empty() && !sideIsActive(ms())) path.clear();
  if (sideVideo && sideVideo->path != path) {
    if (sideVideo->src) sideVideo->src->park();
    sideVideo.reset();
  }
  if (!path.empty() && !sideVideo) {
    std::string name = Dictionary::str(bg, "name");
    json record = {{"id", "__sidebg"}, {"type", "video"}, {"name", name.empty() ? "Background" : name}, {"path", path},
                   {"mode", "loop"},   {"mute", true}};
    PicturePtr pic = e->makePicture(Source::fromJSON(record));
    if (pic) {
      pic->level = 0;
      pic->play(false);
    }
    sideVideo = SideVideo{path, pic};
  }
  if (sideVideo && sideVideo->src) sideVideo->src->update(hostTime);
}
