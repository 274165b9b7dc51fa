#include "Studio/Window/StudioSnapshot.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include "Helpers/Files.h"
#include "Kit/FlatView.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/Theme.h"
#include "Studio/Window/MonitorPlaceholder.h"
#include "Studio/Window/StudioView.h"

namespace StudioSnapshot {
Pictures& pictures() {
  static Pictures p;
  return p;
}

namespace {
// The monitor's picture and tally edge over the grabbed tree, in the root's pixels.
void paintMonitor(QPainter& p, StudioView& root, MonitorPlaceholder& panel, const std::function<QImage()>& source) {
  if (panel.isHidden()) return;
  double z = panel.zoom();
  auto edge = panel.tallyEdge();
  QRectF frame = edge.frame;
  QRectF r(QPointF(panel.mapTo(&root, QPoint())) + frame.topLeft() * z, frame.size() * z);
  if (QImage image = source ? source() : QImage(); !image.isNull()) {
    p.save();
    p.setClipPath(roundedPath(r, 6 * z));
    p.drawImage(r, image);
    p.restore();
  }
  double w = edge.width * z;
  p.setPen(QPen(edge.color, w));
  p.setBrush(Qt::NoBrush);
  p.drawPath(roundedPath(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), 6 * z - w / 2));
}
}  // namespace

QImage compose(StudioView& view) {
  QImage picture = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return picture;
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The grab is in device pixels; rectangles below are in the root's logical pixels.
  p.scale(picture.devicePixelRatio(), picture.devicePixelRatio());
  // A dialog or a sheet over the window dims the monitors: their pictures stay under it.
  bool covered = ModalHost::current() || ModalOverlay::current();
  if (view.view == "studio" && !covered) {
    paintMonitor(p, view, *view.pvw, pictures().preview);
    paintMonitor(p, view, *view.pgm, pictures().program);
  }
  return picture;
}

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
