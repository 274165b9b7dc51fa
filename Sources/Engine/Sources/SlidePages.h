#pragma once
// A PDF page turned into the deck's pictures: the full page fitted to 1920 x 1080 and a
// thumbnail 384 pixels wide, both PNG on white.
#include <QByteArray>
#include <optional>

class PdfDocument;

namespace SlidePages {
struct Rendered {
  QByteArray full, thumb;
  int w = 0, h = 0;
};
std::optional<Rendered> render(const PdfDocument& doc, int page);
// The page at exactly w x h as PNG data; nothing when either is not above 0 or drawing fails.
std::optional<QByteArray> png(const PdfDocument& doc, int page, int w, int h);
}  // namespace SlidePages
