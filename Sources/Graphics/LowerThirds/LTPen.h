#pragma once
// What every lower-third design works with: the spec read once (name, title, colours), the
// scale and room, the font stacks, the entry and shape alphas, and the drawing operations the
// designs share (text by the colour rule, rectangles, rounded rectangles, parallelograms).
#include <string>

#include <nlohmann/json.hpp>

#include "Graphics/Canvas/GFont.h"
#include "Graphics/Canvas/GPaint.h"

using json = nlohmann::json;

class GCanvas;

struct LTPen {
  LTPen(GCanvas& canvas, const json& spec, double x, double y, double s, double w);

  GCanvas& c;
  double x, y, s, R;
  std::string name, title, tag, accent, bg, nameColor, titleColor, sans, serif;
  double entryAlpha, shapeAlpha;

  GFont sansFont(double weight, double size) const;
  GFont serifFont(double weight, double size, bool italic = false) const;
  // The design's card colour unless the spec names its own.
  std::string card(const std::string& c) const { return bg.empty() ? c : bg; }
  // Width of a text in a font with the current letter spacing (leaves the font set).
  double W(const std::string& text, const GFont& font);
  std::string fit(const std::string& text, const GFont& font, double width);
  // A text at the entry alpha, coloured by the name/title colour rule, else `colour`.
  void txt(const std::string& text, const GFont& font, const std::string& colour, double x, double y);
  // Filled shapes at the shape alpha (the canvas alpha the painter sets).
  void rect(const GPaint& paint, double x, double y, double w, double h);
  void rr(double x, double y, double w, double h, double r);
  // The rounded rectangle filled, and a filled circle.
  void fillRR(const GPaint& paint, double x, double y, double w, double h, double r);
  void disc(const std::string& colour, double cx, double cy, double r);
  void para(const std::string& colour, double x, double y, double w, double h, double k);

  // Whether `text` is a (possibly shortened) form of `line`: the test of the colour rule.
  static bool lineOf(const std::string& text, const std::string& line);
  static std::string upper(const std::string& text);
};
