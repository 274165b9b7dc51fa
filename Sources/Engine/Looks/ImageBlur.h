#pragma once
// CPU Gaussian blur of small premultiplied pictures (card backgrounds, device shadows, the
// blurred room behind a person). Edges are either transparent or extended.
#include <QImage>
#include <vector>

namespace ImageBlur {
enum class Edge { transparent, extend };
// The normalised weights of a Gaussian of `sigma` pixels out to 3 sigma (at least one each side).
std::vector<float> kernel(double sigma);
// A separable Gaussian of `sigma` pixels; the result has the picture's size and the format
// ARGB32_Premultiplied. A sigma at or below 0 returns the picture converted.
QImage gaussian(const QImage& picture, double sigma, Edge edge = Edge::transparent);
// The same look for large sigmas at a fraction of the cost: blurs a reduced copy (about four
// pixels of sigma) and scales it back up smoothly.
QImage soft(const QImage& picture, double sigma, Edge edge = Edge::transparent);
}  // namespace ImageBlur
