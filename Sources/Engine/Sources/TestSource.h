#pragma once
// The built-in test pattern: an animated 1280 x 720 picture in the source's hue with a grid, a
// disc, a sweep that turns once a second, a running clock with frame numbers and the source's
// name. It paints 30 frames a second while shown and 2 while not.
#include <QColor>
#include <atomic>

#include "Engine/Sources/PaintedSource.h"

class TestSource : public PaintedSource {
 public:
  explicit TestSource(Source spec);
  ~TestSource() override;

  void start() override;
  void stop() override;
  bool running() const { return timer_.active(); }
  // Main thread: whether the engine shows the pattern; changes the paint rate of a running timer.
  void setShown(bool shown);
  bool shown() const { return shown_; }
  double hue() const { return hue_; }

  static QColor hslColor(double hue, double saturation, double lightness, double alpha);
  // The clock text at `ms` milliseconds: hours:minutes:seconds:frame (0–29).
  static std::string clockText(double ms);
  // Hue of a spec: its raw "hue" when present (a value that is not a number reads 0), else one
  // from the id, 0–359.
  static double hueOf(const Source& spec);

 protected:
  void paint(QPainter& painter, double width, double height) override;

 private:
  void schedule();
  const double hue_;
  bool shown_ = true;
  Timer timer_;
};
