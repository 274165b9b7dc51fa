#pragma once
// Shows a live engine picture (the program or preview texture) on screen. A QOpenGLWidget in the
// engine's share group, so the texture the engine rendered is drawn here without a copy, and the
// panel can lay tally, cards and warnings over it as ordinary widgets (a GL window in a container
// would sit over them as an opaque box and be missing from window grabs). It never redraws by
// itself: its owner calls `present` once per engine frame while it is visible, and only a
// picture it has not shown yet is drawn (MonitorPace).
#include <QOpenGLWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Gpu/GpuTexture.h"
#include "Studio/Monitor/MonitorFlight.h"
#include "Studio/Monitor/MonitorPace.h"

class GpuPipeline;

class MonitorView : public QOpenGLWidget {
  Q_OBJECT
 public:
  // `source` gives the texture to show at each accepted draw (none keeps the last picture).
  explicit MonitorView(std::function<TexturePtr()> source, QWidget* parent = nullptr);
  ~MonitorView() override;

  // Main thread: takes the source's texture now and asks for a paint when it holds a picture
  // not shown yet, or refuses (two frames in flight). Never waits.
  void present();
  const MonitorFlight& flight() const { return flight_; }
  // The size of the framebuffer it draws into: its device pixels.
  QSize drawable() const { return (QSizeF(size()) * devicePixelRatioF()).toSize(); }
  MonitorPace pace;
  // Who the pictures are counted for (Presents).
  std::string role = "monitor";
  // Whether the windowing platform can show OpenGL widgets (not the offscreen platform).
  static bool supported();
  // Whether monitors should be GL widgets: supported, and the GPU is not the processor (there a
  // GL widget turns every repaint of its window into a GL composition on the CPU).
  static bool usable();

  // Frames all monitors (GL or raster) put on screen since start: new pictures that reached the
  // screen, and engine frames at which a shown monitor kept the picture it had (nothing new).
  static int64_t shown;
  static int64_t kept;
  static int64_t skipped;
  static int64_t recovered;

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void swapped();
  std::function<TexturePtr()> source_;
  TexturePtr texture_;
  void* fence_ = nullptr;  // the engine's work on `texture_`, waited on by the GPU before drawing
  bool fresh_ = false;     // a presented frame waits to be painted
  double stamp_ = 0;       // newest live frame's time when the painted frame was taken
  double paintedStamp_ = 0;
  unsigned vao_ = 0;       // vertex arrays are not shared between contexts: this widget's own
  MonitorFlight flight_;
};
