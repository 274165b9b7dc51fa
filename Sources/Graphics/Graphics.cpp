#include "Graphics/Graphics.h"

#include "Engine/Engine.h"
#include "Graphics/LowerThirds/LowerThirdPainter.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Text.h"
#include "Platform/Dispatch/Clock.h"

namespace {
constexpr size_t kCommentChars = 240;
constexpr size_t kCaptionLines = 3;

}  // namespace

Graphics::LowerPainter Graphics::gfxDrawLT = LowerThirds::gfxDrawLT;

json gfxMerged(json base, const json& over) {
  if (over.is_object())
    for (auto it = over.begin(); it != over.end(); ++it) base[it.key()] = it.value();
  return base;
}

std::string gfxFingerprint(const json& d) { return d.dump(-1, ' ', false, json::error_handler_t::replace); }

Graphics& Graphics::shared() {
  static Graphics* g = new Graphics();  // lives until exit
  return *g;
}

Graphics::Graphics() : stinger(std::make_unique<StingerPlayer>()), sprites([this] { return ms(); }) {
  stinger->onChange = [this] { changed(); };
  lower.j = {{"name", ""}, {"title", ""}, {"color", "#2f6bff"}};
  banner.j = {{"text", ""}, {"color", "#2f6bff"}};
  side.j = {{"text", ""}, {"pos", "right"}};
  ticker.j = {{"text", ""}, {"speed", 1}, {"color", "#ffffff"}, {"bg", "#c8102e"}, {"pos", "bottom"}};
  logo.j = {{"name", ""}, {"path", ""}, {"pos", "tr"}, {"size", 12}};
  layer(Layer::stingerFrame) = [this](const Frame& f) { drawStinger(f); };
  layer(Layer::tickerBannerLogo) = [this](const Frame& f) { drawGfx(f); };
  layer(Layer::sidePanel) = [this](const Frame& f) { drawSide(f); };
  layer(Layer::captions) = [this](const Frame& f) { drawCaptions(f); };
  layer(Layer::viewers) = [this](const Frame& f) { drawViewers(f); };
  layer(Layer::comment) = [this](const Frame& f) { drawComment(f); };
  inset = [this](double now, double u) { return gfxInset(now, u); };
  sideActive = [this](double now) { return sideIsActive(now); };
}

Graphics::~Graphics() = default;

Engine* Graphics::engine() const {
  auto e = engine_.lock();
  return e ? *e : nullptr;
}

double Graphics::ms() const {
  if (Engine* e = engine()) return e->frameTime * 1000;
  return Clock::shared().now() * 1000;
}

void Graphics::changed() {
  auto list = onChange;  // a callback may append
  for (auto& fn : list)
    if (fn) fn();
}

void Graphics::takeOn(G& g, json& d) {
  if (!d.is_object()) d = json::object();
  if (auto it = d.find("on"); it != d.end()) {
    if (it->is_boolean() && it->get<bool>() != g.on) {
      g.on = it->get<bool>();
      g.t0 = ms();
    }
    d.erase("on");
  }
}

void Graphics::apply(G& g, json d) {
  takeOn(g, d);
  g.j = gfxMerged(g.j, d);
  changed();
}

void Graphics::setGfx(const std::string& kind, const json& d) {
  G* g = kind == "banner" ? &banner : kind == "side" ? &side : kind == "ticker" ? &ticker : kind == "logo" ? &logo : nullptr;
  if (g == &side) sideClocks(d);
  if (g) apply(*g, d);
}

void Graphics::setLower(const json& d) { apply(lower, d); }

void Graphics::setSideText(const std::string& text, const std::optional<std::string>& sub) {
  if (side.on && text != Dictionary::str(side.j, "text")) sideTextT0 = ms();
  json d = {{"text", text}, {"page", 0}};
  if (sub) d["sub"] = *sub;
  setGfx("side", d);
}

void Graphics::toggleSide() {
  if (side.on) {
    if (Dictionary::boolean(side.j, "fromScripture")) {
      if (scriptureOff) scriptureOff();
      return;
    }
    if (Dictionary::boolean(side.j, "fromStudy")) {
      if (studyOff) studyOff();
      return;
    }
    setGfx("side", {{"on", false}});
    return;
  }
  if (Text::trim(Dictionary::str(side.j, "text")).empty()) {
    if (toast) toast("Type the text first", "guess");
    return;
  }
  setGfx("side", {{"on", true}, {"point", 1}});
}

void Graphics::setCaption(const std::optional<std::string>& text, const std::optional<json>& style) {
  if (style) cap.style = *style;
  if (!text || text->empty()) return;
  cap.lines.emplace_back(*text, ms());
  if (cap.lines.size() > kCaptionLines) cap.lines.erase(cap.lines.begin(), cap.lines.end() - kCaptionLines);
}

void Graphics::showComment(const std::string& author, const std::string& text) {
  comment.j = {{"author", author.empty() ? "Viewer" : author}, {"text", Text::cut(Text::repairUtf8(text), kCommentChars)}};
  if (!comment.on) {
    comment.on = true;
    comment.t0 = ms();
  }
  changed();
}

void Graphics::setViewerBadge(bool on, std::optional<long> count) {
  viewerBadge = {on, count};
  changed();
}

void Graphics::hideComment() {
  if (comment.on) {
    comment.on = false;
    comment.t0 = ms();
  }
  changed();
}

Graphics::Slot* Graphics::slot(const std::string& id) {
  for (auto& [k, s] : overlays)
    if (k == id) return &s;
  return nullptr;
}

bool Graphics::slotOn(const std::string& id) const {
  for (const auto& [k, s] : overlays)
    if (k == id) return s.on;
  return false;
}

void Graphics::setSlot(const std::string& id, const std::optional<json>& layer) {
  double now = ms();
  auto reversed = [&](double t0) { return now - std::max(0.0, kSlotMs - (now - t0)); };
  Slot* s = slot(id);
  if (layer) {
    if (!s) {
      overlays.emplace_back(id, Slot{layer->is_object() ? *layer : json::object(), true, now});
    } else if (s->on) {
      s->layer = gfxMerged(s->layer, *layer);
    } else {
      *s = Slot{gfxMerged(s->layer, *layer), true, reversed(s->t0)};
    }
  } else if (s && s->on) {
    s->on = false;
    s->t0 = reversed(s->t0);
  }
}

void Graphics::setTag(const std::string& sourceId, json change) {
  auto it = tags.find(sourceId);
  if (it == tags.end()) it = tags.emplace(sourceId, G{{{"name", ""}, {"title", ""}, {"color", "#2f6bff"}}, false, 0}).first;
  apply(it->second, std::move(change));
}

void Graphics::clearAll() {
  setLower({{"on", false}});
  std::vector<std::string> on;
  for (const auto& [id, g] : tags)
    if (g.on) on.push_back(id);
  for (const auto& id : on) setTag(id, {{"on", false}});
  for (const char* kind : {"banner", "ticker", "logo", "side"}) setGfx(kind, {{"on", false}});
  double now = ms();
  for (auto& [id, s] : overlays)
    if (s.on) {
      s.on = false;
      s.t0 = now - std::max(0.0, kSlotMs - (now - s.t0));
    }
}

void Graphics::toggleCountdowns() {
  if (countdowns_)
    for (auto& toggle : countdowns_())
      if (toggle) toggle();
  changed();
}
