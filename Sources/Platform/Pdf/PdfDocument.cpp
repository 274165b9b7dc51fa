#include "Platform/Pdf/PdfDocument.h"

#include <poppler-qt6.h>

#include <cmath>

PdfDocument::PdfDocument(std::unique_ptr<Poppler::Document> doc) : doc_(std::move(doc)) {}
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::open(const std::string& path) {
  // Parser complaints about broken files would go to stderr; a failed open says enough.
  static const bool quiet = [] {
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    return true;
  }();
  (void)quiet;
  std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(QString::fromStdString(path));
  if (!doc || doc->isLocked()) return nullptr;
  doc->setRenderHint(Poppler::Document::Antialiasing);
  doc->setRenderHint(Poppler::Document::TextAntialiasing);
  return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(doc)));
}

int PdfDocument::pageCount() const { return doc_->numPages(); }

std::optional<QSizeF> PdfDocument::pageSize(int index) const {
  if (index < 0 || index >= pageCount()) return std::nullopt;
  std::unique_ptr<Poppler::Page> page = doc_->page(index);
  if (!page) return std::nullopt;
  // Poppler's page size is the crop box with width and height swapped for 90 and 270 degrees.
  QSizeF s = page->pageSizeF();
  if (!(s.width() > 0) || !(s.height() > 0)) return std::nullopt;
  return s;
}

QImage PdfDocument::render(int index, int width, int height) const {
  if (width <= 0 || height <= 0) return {};
  std::optional<QSizeF> size = pageSize(index);
  if (!size) return {};
  std::unique_ptr<Poppler::Page> page = doc_->page(index);
  if (!page) return {};
  double dpiX = 72.0 * width / size->width(), dpiY = 72.0 * height / size->height();
  doc_->setPaperColor(Qt::white);
  QImage img = page->renderToImage(dpiX, dpiY, 0, 0, width, height);
  if (img.isNull()) return {};
  // Rounding of the resolution can leave the picture a pixel off; the result is always exact.
  if (img.size() != QSize(width, height)) img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
