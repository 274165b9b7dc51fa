#include "Engine/Sources/PaintedSource.h"

#include <QImage>

PaintedSource::PaintedSource(Source spec, int width, int height, const std::string& label)
    : LiveSource(std::move(spec)), w_(width), h_(height), queue_(label) {}

void PaintedSource::render() {
  FramePtr frame = pool_->get(CpuFrame::Format::BGRA, w_, h_);
  if (!frame) return;  // no buffer this time: the last frame stays on screen
  // Premultiplied ARGB32 is the BGRA byte order of the frame on this (little-endian) machine.
  QImage canvas(frame->planes[0].data(), w_, h_, frame->strides[0], QImage::Format_ARGB32_Premultiplied);
  QPainter painter;
  // A frame that could not be drawn is dropped: a recycled buffer still holds an old picture,
  // which must never go on air.
  if (canvas.isNull() || !painter.begin(&canvas)) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paint(painter, w_, h_);
  painter.end();
  push(std::move(frame), 0);
}
