#pragma once
// Clean-plate pictures kept in show files as data URLs ("data:image/jpeg;base64,…"). The text
// comes from outside, so its length and the decoded picture's size are capped before any pixel
// is allocated. Decoding is pure and thread-safe; callers run it off the main thread.
#include <QImage>
#include <optional>
#include <string>

namespace PlateDecoder {
constexpr size_t maxTextBytes = 8u << 20;  // a 320-wide JPEG plate is a few tens of kB
constexpr int maxSide = 4096;
constexpr qint64 maxPixels = 4096LL * 4096LL;

// The picture of a data URL, or nothing when the text is not a data URL, is too long, is not
// base64, is not a picture or is larger than the caps. Row 0 is the top of the picture.
std::optional<QImage> decode(const std::string& dataUrl);
// The data URL of a picture as a JPEG (quality 0..100), for storing a plate.
std::string encodeJpeg(const QImage& picture, int quality = 70);
}  // namespace PlateDecoder
