#include "Engine/Looks/PlateDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

namespace PlateDecoder {
std::optional<QImage> decode(const std::string& dataUrl) {
  if (dataUrl.size() > maxTextBytes || dataUrl.rfind("data:", 0) != 0) return std::nullopt;
  size_t comma = dataUrl.find(',');
  if (comma == std::string::npos) return std::nullopt;
  QByteArray text = QByteArray::fromRawData(dataUrl.data() + comma + 1, qsizetype(dataUrl.size() - comma - 1));
  auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
  QByteArray bytes = decoded.decoded;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(int(maxPixels * 4 / (1 << 20)) + 1);
  QSize size = reader.size();
  // Formats that cannot tell their size up front are still bound by the allocation limit.
  if (size.isValid() && (size.width() > maxSide || size.height() > maxSide)) return std::nullopt;
  QImage image = reader.read();
  if (image.isNull() || image.width() > maxSide || image.height() > maxSide) return std::nullopt;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::string encodeJpeg(const QImage& picture, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  if (picture.isNull() || !writer.write(picture.convertToFormat(QImage::Format_RGB32))) return {};
  return "data:image/jpeg;base64," + bytes.toBase64().toStdString();
}
}  // namespace PlateDecoder
