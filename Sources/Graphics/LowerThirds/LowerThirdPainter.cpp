// The painter's shared steps and its dispatch to the designs. The further ids of
// `ltExtraDesigns` paint "classic", like every id the painter does not know.
#include "Graphics/LowerThirds/LowerThirdPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/LowerThirds/LTDesigns.h"
#include "Graphics/LowerThirds/LTPen.h"

namespace LowerThirds {
const std::vector<std::pair<std::string, std::string>>& ltDesignsQEL() {
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"classic", "Classic"}, {"news", "News"},         {"newsroom", "Newsroom"}, {"headline", "Headline"}, {"bulletin", "Bulletin"},
      {"corporate", "Corporate"}, {"executive", "Executive"}, {"market", "Market"}, {"minimal", "Minimal"}, {"glass", "Glass"},
      {"bold", "Bold"},       {"light", "Light"},       {"elegant", "Elegant"},   {"pill", "Pill"}};
  return list;
}

const std::vector<std::pair<std::string, std::string>>& ltExtraDesigns() {
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"split", "Split"},   {"frame", "Frame"},   {"logoblock", "Logo Block"}, {"band", "Band"},         {"brackets", "Brackets"},
      {"slant", "Slant"},   {"stack", "Stack"},   {"duo", "Duo"},              {"corner", "Corner"},     {"tab", "Tab"},
      {"outline", "Outline"}, {"underline", "Underline"}, {"bubble", "Bubble"}, {"panel", "Panel"},   {"wire", "Wire"},
      {"slab", "Slab"},     {"card", "Card"},     {"metal", "Metal"},          {"sideline", "Sideline"}};
  return list;
}

void gfxDrawLT(GCanvas& canvas, const std::string& design, const json& spec, double x, double y, double s, double w) {
  LTPen pen(canvas, spec, x, y, s, w);
  canvas.globalAlpha(pen.shapeAlpha);
  canvas.textAlign("left");
  canvas.textBaseline("middle");
  canvas.letterSpacing(0);
  // One entry per design; every other id is classic.
  using Paint = std::function<void(LTPen&, const json&)>;
  auto plain = [](void (*fn)(LTPen&)) { return Paint([fn](LTPen& p, const json&) { fn(p); }); };
  static const std::vector<std::pair<std::string, Paint>> designs = {
      {"newsroom", plain(LTDesigns::newsroom)}, {"headline", plain(LTDesigns::headline)}, {"bulletin", plain(LTDesigns::bulletin)},
      {"corporate", LTDesigns::corporate},      {"executive", plain(LTDesigns::executive)}, {"market", plain(LTDesigns::market)},
      {"news", plain(LTDesigns::news)},         {"minimal", plain(LTDesigns::minimal)},   {"glass", plain(LTDesigns::glass)},
      {"bold", plain(LTDesigns::bold)},         {"light", plain(LTDesigns::light)},       {"elegant", plain(LTDesigns::elegant)},
      {"pill", plain(LTDesigns::pill)}};
  auto it = std::find_if(designs.begin(), designs.end(), [&](const auto& d) { return d.first == design; });
  if (it == designs.end()) LTDesigns::classic(pen);
  else it->second(pen, spec);
  canvas.globalAlpha(pen.entryAlpha);
}
}  // namespace LowerThirds
