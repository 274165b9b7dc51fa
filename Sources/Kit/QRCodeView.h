#pragma once
// A QR code on a white rounded tile, for links a phone opens (the remote, a stream's address).
// Pages give it its size; the code fills the tile less a 6-point margin.
#include "Kit/KitView.h"

class QRCodeView : public KitView {
  Q_OBJECT
 public:
  explicit QRCodeView(const QString& text, QWidget* parent = nullptr);
  void setText(const QString& text);
  const QString& text() const { return text_; }
  // The side of one module in design points at the current size; 0 without a code.
  double cell() const;

 protected:
  void paint(QPainter& p) override;

 private:
  QString text_;
};
