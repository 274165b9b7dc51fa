// The painter's shared steps and its dispatch to the designs. Designs not built into this
// program yet (those with a tag line and the extra ones) paint "classic", the fallback of
// every id the painter does not know.
#include "Graphics/LowerThirds/LowerThirdPainter.h"

#include <algorithm>
#include <cmath>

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
  // One entry per built design; every other id, known or not, is classic.
  static const std::vector<std::pair<std::string, void (*)(LTPen&)>> designs = {
      {"classic", LTDesigns::classic}, {"news", LTDesigns::news},   {"minimal", LTDesigns::minimal}, {"glass", LTDesigns::glass},
      {"bold", LTDesigns::bold},       {"light", LTDesigns::light}, {"elegant", LTDesigns::elegant}, {"pill", LTDesigns::pill}};
  auto it = std::find_if(designs.begin(), designs.end(), [&](const auto& d) { return d.first == design; });
  (it == designs.end() ? LTDesigns::classic : it->second)(pen);
  canvas.globalAlpha(pen.entryAlpha);
}
}  // namespace LowerThirds
