#pragma once
// The pixel size of a placeholder card for a layer frame: it fits 960 x 720, is never enlarged,
// and its width is a multiple of 64. A frame under one pixel, or one that is not a finite size,
// gets no card ({0, 0}); callers skip cards lower than 2 pixels.
struct CardSize {
  int w = 0;
  int h = 0;
  bool drawable() const { return w >= 2 && h >= 2; }

  static constexpr int maxW = 960;
  static constexpr int maxH = 720;
  // w, h: the layer frame as shares of the output; W, H: the output size in pixels.
  static CardSize of(double w, double h, double W, double H);
};
