#pragma once
// Pictures of a stinger clip for the dialog: one still at a time on a worker, at most 640 x 640,
// and decoded frames as images (straight alpha made premultiplied, YUV turned to RGB).
#include <QImage>
#include <functional>
#include <string>

#include "Platform/Frames/CpuFrame.h"

namespace StingerStill {
// The picture at `ms` of the clip, decoded on a worker; `done` runs on the main queue with it
// (a null image when none could be made).
void at(const std::string& path, double ms, std::function<void(QImage)> done);
// Decodes now, on the calling thread.
QImage decode(const std::string& path, double ms);
QImage image(const CpuFrame& frame);
constexpr int kMaxSide = 640;
}  // namespace StingerStill
