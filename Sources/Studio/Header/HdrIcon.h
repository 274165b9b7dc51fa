#pragma once
// The header's own line icons: SVG fragments in a 24-unit box, drawn black on clear with round
// caps and joins, made into images per name and size and kept for the whole run. Callers tint
// them before drawing.
#include <QImage>
#include <QPainter>
#include <QString>
#include <map>
#include <optional>
#include <string>

namespace HdrIcon {
// Icon name → SVG fragment (one or more shape elements).
const std::map<std::string, std::string>& paths();
bool has(const std::string& name);
// The icon as a black picture of `size` points at `scale` pixels a point; nothing for an
// unknown name or a size that is not above 0.
std::optional<QImage> image(const std::string& name, double size, double scale = 1);
// The same image with every drawn pixel in `color`.
std::optional<QImage> tinted(const std::string& name, double size, const QColor& color, double scale = 1);
// Draws the icon tinted into `r` (its size is the icon size), sharp at the painter's scale.
void draw(QPainter& p, const std::string& name, const QRectF& r, const QColor& color);
// The SVG document made for a name at a size (what `image` renders).
std::string document(const std::string& fragment, double size);
}  // namespace HdrIcon
