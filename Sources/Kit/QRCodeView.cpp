#include "Kit/QRCodeView.h"

#include <QPainter>
#include <QPainterPath>

#include "Graphics/Canvas/GQR.h"
#include "Kit/FlatView.h"

namespace {
constexpr double kInset = 6;
}  // namespace

QRCodeView::QRCodeView(const QString& text, QWidget* parent) : KitView(parent), text_(text) {}

void QRCodeView::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

double QRCodeView::cell() const {
  auto m = GQR::matrix(text_.toStdString());
  if (!m || m->size <= 0) return 0;
  return (bounds().width() - 2 * kInset) / m->size;
}

void QRCodeView::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(roundedPath(bounds(), 12), Qt::white);
  auto m = GQR::matrix(text_.toStdString());
  if (!m || m->size <= 0) return;
  QRectF inner = bounds().adjusted(kInset, kInset, -kInset, -kInset);
  double cell = inner.width() / m->size;
  // The small overlap keeps hairline gaps from showing between neighbouring modules.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor ink(0x0B, 0x10, 0x20);
  for (int r = 0; r < m->size; ++r)
    for (int c = 0; c < m->size; ++c)
      if (m->dark(r, c)) p.fillRect(QRectF(inner.left() + c * cell, inner.top() + r * cell, cell + 0.3, cell + 0.3), ink);
}
