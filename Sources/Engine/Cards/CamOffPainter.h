#pragma once
// Paints camera-off cards on the CPU into premultiplied pictures (origin top left).
#include <QImage>
#include <QPainter>
#include <optional>

#include "Engine/Cards/CamOffCard.h"

namespace CamOffPainter {
// The card at w x h. `picture` is the person's loaded picture, or null; without one every
// style paints the initial disc.
QImage paint(const CamOffCard& card, int w, int h, const QImage* picture);
// Draws `picture` scaled to cover `rect`, centred; the current clip cuts the overflow.
void cover(QPainter& p, const QImage& picture, const QRectF& rect);
// The letter shown without a picture: the first character of the trimmed name, upper case, or "?".
QString initial(const std::string& name);
// The card as a full-frame layer of a 1920 x 1080 output shows it (960 x 540), its picture read
// at once from disk; for snapshots of the self-test hooks.
QImage testImage(const CamOffCard& card);
}  // namespace CamOffPainter
