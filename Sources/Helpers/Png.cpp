#include "Helpers/Png.h"

#include <QBuffer>
#include <QImageWriter>

#include "Helpers/Files.h"

bool writePNG(const QImage& image, const std::string& path) {
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return false;
  return !Files::writeAtomic(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), {.owner = false, .makeFolder = false});
}
