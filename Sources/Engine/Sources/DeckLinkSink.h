#pragma once
// Receives one capture card's bridge callbacks for a DeckLink source: frames become pooled
// frames pushed into the source (card 4:2:2 is handed on packed, converted on the GPU with
// BT.601 up to 576 lines, else BT.709), sound goes to the source's feed, signal reports
// become the source's status.
//
// Threads: the callbacks run on the bridge's thread; they reach the source through a weak
// reference, set on the main thread before the capture opens.
#include <atomic>
#include <memory>
#include <string>

#include "Platform/DeckLink/DeckLinkBridge.h"
#include "Platform/Frames/FramePool.h"

class DeckLinkSource;

class DeckLinkSink {
 public:
  std::weak_ptr<DeckLinkSource> source;

  // One card frame as a frame of the pool: '2vuy' packed as UYVY, 'BGRA' as BGRA; none for
  // other formats and for rows shorter than a picture row (never read past).
  static FramePtr picture(const uint8_t* bytes, int w, int h, int rowBytes, uint32_t format, FramePool& pool);
  // The status text of a signal report; a loss of signal also pushes a black frame.
  std::string status(const VLDLStatus& s);
  FramePtr black();

  static void onVideo(void* context, const void* bytes, int32_t w, int32_t h, int32_t rowBytes, uint32_t format);
  static void onAudio(void* context, const int16_t* samples, uint32_t frames, uint32_t channels);
  static void onStatus(void* context, const VLDLStatus* status);

  std::atomic<int64_t> framesConverted{0};
  std::atomic<double> convertSeconds{0};
  std::atomic<int> lastW{1920}, lastH{1080};

 private:
  std::shared_ptr<FramePool> pool_ = FramePool::make();
  std::shared_ptr<FramePool> blackPool_ = FramePool::make(1);
};
