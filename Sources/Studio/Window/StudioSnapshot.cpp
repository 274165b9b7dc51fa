#include "Studio/Window/StudioSnapshot.h"

#include <QBuffer>

#include "Helpers/Files.h"
#include "Studio/Window/StudioView.h"

namespace StudioSnapshot {
QImage compose(StudioView& view) { return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

bool write(StudioView& view, const std::string& path) {
  QImage picture = compose(view);
  return !picture.isNull() && savePng(picture, path);
}

bool savePng(const QImage& picture, const std::string& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) return false;
  return !Files::writeAtomic(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}
}  // namespace StudioSnapshot
