#pragma once
// Named line icons: SVG-like markup in a 24-unit box, parsed once into painter paths and drawn
// at any size in one colour. System symbol names used by the kit ("chevron.down", "checkmark"…)
// map onto a line icon; an unknown name draws nothing.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QPainter;

namespace QelIcon {
struct Part {
  QPainterPath path;
  bool fill = false;
  bool stroke = true;
};
// The icon table: name → markup.
const std::map<std::string, std::string>& table();
// The parts of a named icon (cached); empty for an unknown name.
const std::vector<Part>& parts(const std::string& name);
// Parses markup into parts (no cache).
std::vector<Part> parse(const std::string& markup);
// Draws the icon centred in `rect`, as large as its shorter side; `stroke` is in icon units.
void draw(QPainter& p, const std::string& name, const QRectF& rect, const QColor& color, double stroke = 1.75);
// A square picture of the icon; a null image for an unknown name.
QImage image(const std::string& name, int side, const QColor& color, double stroke = 1.75, double scale = 1);
// Every non-transparent pixel of `source` in `color`, keeping its alpha.
QImage tinted(const QImage& source, const QColor& color);
// The line icon that stands for a system symbol name, or the name itself when it is one of ours.
std::string symbol(const std::string& name);
// Draws a system symbol (through `symbol`) of `size` centred at `centre`.
void drawSymbol(QPainter& p, const std::string& name, QPointF centre, double size, const QColor& color, double stroke = 1.75);
}  // namespace QelIcon
