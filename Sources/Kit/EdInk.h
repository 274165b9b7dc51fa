#pragma once
// The editors' kit colours and the settings form's colours and field font, as tokens.
#include <QFont>

#include "Kit/Theme.h"

namespace EdInk {
const Token& blue();
const Token& segOff();
const Token& placeBg();
const Token& placeHover();
const Token& placeLine();
const Token& placeLineHover();
const Token& groupLine();
const Token& glyph();
const Token& glyphHover();
const Token& head();
const Token& headHover();
const Token& cardLine();
}  // namespace EdInk

namespace Form {
const Token& faint();
const Token& ok();
const Token& bad();
const Token& fieldFill();
const Token& fieldBorder();
QFont fieldFont();
}  // namespace Form
