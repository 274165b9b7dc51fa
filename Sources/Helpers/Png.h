#pragma once
#include <QImage>
#include <string>

// Writes the image as a PNG file (replacing one that is there); false on any failure, and
// nothing is created when the folder does not exist.
bool writePNG(const QImage& image, const std::string& path);
