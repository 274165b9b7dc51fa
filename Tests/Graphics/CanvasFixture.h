#pragma once
// Small pictures for canvas tests, and cairo drawing the same references on the same bytes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cstdlib>
#include <string>

namespace CanvasFixture {
inline QImage blank(int w, int h) {
  QImage i(w, h, QImage::Format_ARGB32_Premultiplied);
  i.fill(0);
  return i;
}

// cairo's ARGB32 is Qt's premultiplied ARGB32: the same bytes, so both draw on one layout.
struct Cairo {
  explicit Cairo(QImage& image)
      : surface(cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                                                    int(image.bytesPerLine()))),
        cr(cairo_create(surface)) {}
  ~Cairo() {
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

inline std::array<int, 4> px(const QImage& i, int x, int y) {
  QRgb p = i.pixel(x, y);
  return {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
}

// Largest channel difference over a rectangle of both pictures (premultiplied values).
inline int maxDiff(const QImage& a, const QImage& b, QRect area) {
  int worst = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      auto p = px(a, x, y), q = px(b, x, y);
      for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(p[k] - q[k]));
    }
  return worst;
}

// Mean channel difference over a rectangle.
inline double meanDiff(const QImage& a, const QImage& b, QRect area) {
  double sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      auto p = px(a, x, y), q = px(b, x, y);
      for (int k = 0; k < 4; ++k) sum += std::abs(p[k] - q[k]);
    }
  return sum / (4.0 * area.width() * area.height());
}

// The ink's bounding box: pixels with alpha above `threshold`.
inline QRect ink(const QImage& i, int threshold = 100) {
  QRect box;
  for (int y = 0; y < i.height(); ++y)
    for (int x = 0; x < i.width(); ++x)
      if (qAlpha(i.pixel(x, y)) > threshold) box |= QRect(x, y, 1, 1);
  return box;
}
}  // namespace CanvasFixture
