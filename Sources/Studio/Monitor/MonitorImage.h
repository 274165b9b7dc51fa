#pragma once
// The monitor picture as a plain raster widget, for software renderers (where a GL widget would
// make every repaint of the window a GL composition on the processor) and for platforms without
// GL widgets. An engine frame with a picture not shown yet (MonitorPace) has the texture scaled
// on the GPU into a small one at the widget's size in device pixels, read back through a pack
// buffer and painted once the GPU is done; with a read still in flight the frame is skipped,
// never queued. A frame with nothing new costs no command buffer, no pass and no read.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/PictureReadback.h"
#include "Studio/Monitor/MonitorPace.h"

class Compositor;

class MonitorImage : public QWidget {
  Q_OBJECT
 public:
  // `compositor` scales the pictures (none: the monitor stays black).
  MonitorImage(std::function<Compositor*()> compositor, std::function<TexturePtr()> source, QWidget* parent = nullptr);
  // Main thread, once per engine frame while shown: queues the scaled read. Never waits.
  void present();
  // The read size for a widget of `pixels` device pixels: at most 960 × 540.
  static QSize drawableSize(QSize pixels);
  // The size it reads pictures at now.
  QSize drawable() const { return drawableSize((QSizeF(size()) * devicePixelRatioF()).toSize()); }
  // Pictures handed over so far.
  int64_t pictures = 0;
  MonitorPace pace;
  // Who the pictures are counted for (Presents).
  std::string role = "monitor";

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void take(QImage picture, double stamp);
  std::function<Compositor*()> compositor_;
  std::function<TexturePtr()> source_;
  PictureReadback readback_{1};
  QSize read_;  // the size of the last read
  QImage picture_;
  bool fresh_ = false;   // a picture waits to be painted
  double stamp_ = 0;     // newest live frame's time when the shown picture was taken
};
