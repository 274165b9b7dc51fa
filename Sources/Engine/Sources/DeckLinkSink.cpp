#include "Engine/Sources/DeckLinkSink.h"

#include <chrono>
#include <cstring>

#include "Engine/Sources/DeckLinkSource.h"
#include "Platform/DeckLink/DeckLinkSdk.h"

FramePtr DeckLinkSink::picture(const uint8_t* bytes, int w, int h, int rowBytes, uint32_t format, FramePool& pool) {
  const bool packed = format == Dl::k2vuy;
  if (!bytes || (!packed && format != Dl::kBGRA)) return nullptr;
  const int64_t row = int64_t(w) * (packed ? 2 : 4);
  if (w <= 0 || h <= 0 || rowBytes < row) return nullptr;
  FramePtr f = pool.get(packed ? CpuFrame::Format::UYVY : CpuFrame::Format::BGRA, w, h);
  if (!f) return nullptr;
  f->matrix = h <= 576 ? CpuFrame::Matrix::BT601 : CpuFrame::Matrix::BT709;
  uint8_t* dst = f->planes[0].data();
  for (int y = 0; y < h; ++y)
    std::memcpy(dst + int64_t(y) * f->strides[0], bytes + int64_t(y) * rowBytes, static_cast<size_t>(row));
  return f;
}

FramePtr DeckLinkSink::black() {
  FramePtr f = blackPool_->get(CpuFrame::Format::BGRA, lastW.load(), lastH.load());
  if (!f) return nullptr;
  for (int y = 0; y < f->height; ++y) {
    auto* p = reinterpret_cast<uint32_t*>(f->planes[0].data() + int64_t(y) * f->strides[0]);
    std::fill(p, p + f->width, 0xff000000u);
  }
  return f;
}

std::string DeckLinkSink::status(const VLDLStatus& s) {
  switch (s.kind) {
    case 3:
      return s.message && *s.message ? s.message : "DeckLink error";
    case 1:
      return DeckLinkSource::modeLabel(s.height, s.fps, s.fieldKind);
    case 2:
      if (auto src = source.lock())
        if (FramePtr f = black()) src->push(std::move(f), 0);
      return "No signal";
    default:
      return "No signal";
  }
}

void DeckLinkSink::onVideo(void* context, const void* bytes, int32_t w, int32_t h, int32_t rowBytes, uint32_t format) {
  auto* sink = static_cast<DeckLinkSink*>(context);
  if (!sink || !bytes) return;
  auto src = sink->source.lock();
  if (!src) return;
  auto t0 = std::chrono::steady_clock::now();
  FramePtr f = picture(static_cast<const uint8_t*>(bytes), w, h, rowBytes, format, *sink->pool_);
  if (!f) return;
  sink->lastW = w, sink->lastH = h;
  sink->framesConverted.fetch_add(1);
  sink->convertSeconds.store(sink->convertSeconds.load() +
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  src->push(std::move(f), 0);
}

void DeckLinkSink::onAudio(void* context, const int16_t* samples, uint32_t frames, uint32_t channels) {
  auto* sink = static_cast<DeckLinkSink*>(context);
  if (!sink || !samples) return;
  if (auto src = sink->source.lock()) src->receiveAudio(samples, static_cast<int>(frames), static_cast<int>(channels));
}

void DeckLinkSink::onStatus(void* context, const VLDLStatus* status) {
  auto* sink = static_cast<DeckLinkSink*>(context);
  if (!sink || !status) return;
  if (auto src = sink->source.lock()) src->say(sink->status(*status));
}
