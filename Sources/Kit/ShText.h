#pragma once
// The one-line texts the tool-sheet widgets draw: a system font with a letter spacing, measured
// unrounded and drawn from a left edge, vertically centred on a line, cut with an ellipsis when
// wider than the room given.
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace ShText {
// The system font at a size and weight with an absolute letter spacing.
QFont font(double size, QFont::Weight weight, double kern);
// The unrounded width and the height of a one-line text.
double width(const QString& text, const QFont& font);
double height(const QFont& font);
// Draws the text from x with its vertical centre at `centreY`, at most `room` wide.
void line(QPainter& p, const QString& text, const QFont& font, const QColor& color, double x, double centreY, double room);
}  // namespace ShText
