#pragma once
// A PDF file opened for reading its pages: page count, the displayed size of a page (its crop
// box, turned by the page's own rotation) and a page drawn on white at an exact pixel size.
#include <QImage>
#include <QSizeF>
#include <memory>
#include <optional>
#include <string>

namespace Poppler {
class Document;
}

class PdfDocument {
 public:
  // Nothing when the file cannot be opened or is locked.
  static std::unique_ptr<PdfDocument> open(const std::string& path);
  ~PdfDocument();
  int pageCount() const;
  // Points; nothing when the page cannot be read or either side is not above 0.
  std::optional<QSizeF> pageSize(int index) const;
  // The page scaled to exactly width x height pixels, premultiplied ARGB on white; a null
  // image when the page cannot be read or drawn.
  QImage render(int index, int width, int height) const;

 private:
  explicit PdfDocument(std::unique_ptr<Poppler::Document> doc);
  std::unique_ptr<Poppler::Document> doc_;
};
