#include "Engine/Sources/SlidePages.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>

#include "Platform/Pdf/PdfDocument.h"

std::optional<QByteArray> SlidePages::png(const PdfDocument& doc, int page, int w, int h) {
  if (w <= 0 || h <= 0) return std::nullopt;
  QImage img = doc.render(page, w, h);
  if (img.isNull()) return std::nullopt;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(img.convertToFormat(QImage::Format_ARGB32))) return std::nullopt;
  return data;
}

std::optional<SlidePages::Rendered> SlidePages::render(const PdfDocument& doc, int page) {
  std::optional<QSizeF> size = doc.pageSize(page);
  if (!size) return std::nullopt;
  double k = std::min(1920.0 / size->width(), 1080.0 / size->height());
  int W = static_cast<int>(std::lround(size->width() * k)), H = static_cast<int>(std::lround(size->height() * k));
  if (W <= 0 || H <= 0) return std::nullopt;
  int th = static_cast<int>(std::lround(H * 384.0 / W));
  std::optional<QByteArray> full = png(doc, page, W, H), thumb = png(doc, page, 384, th);
  if (!full || !thumb) return std::nullopt;
  return Rendered{*full, *thumb, W, H};
}
