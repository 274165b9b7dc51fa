#pragma once
// The blurred backdrop of a card host. Widgets cannot filter what lies behind them, so the
// views under the host (its parent and the siblings below it) are rendered at quarter size,
// blurred and drawn stretched under the scrim. While on it refreshes at most 10 times a second.
#include <QImage>
#include <QPointer>

#include "Platform/Dispatch/Dispatch.h"

class QPainter;
class QPoint;
class QWidget;

class SheetBackdrop {
 public:
  explicit SheetBackdrop(QWidget* host) : host_(host) {}
  // On: a picture now and a refresh every 0.1 s; off: no picture.
  void setOn(bool on);
  bool on() const { return timer_.active(); }
  void refresh();
  // Draws the picture over the host's whole rectangle (nothing when there is none).
  void paint(QPainter& p) const;
  const QImage& picture() const { return picture_; }

  // What lies under `host` in its parent, scaled by `scale` and blurred by `blur` points.
  static QImage under(QWidget* host, double scale = 0.25, double blur = 10);
  // Three box passes per direction on every channel, close to a Gaussian of about that sigma.
  static void blur(QImage& image, int radius);

 private:
  static void renderTree(QPainter& p, QWidget* w, QPoint at);
  QPointer<QWidget> host_;
  QImage picture_;
  Timer timer_;
};
