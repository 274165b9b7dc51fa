#include "Output/Encode/Vaapi.h"

#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
}

bool Vaapi::hasRenderNode() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

bool Vaapi::attach(AVCodecContext* c, int width, int height, AVBufferRef** device) {
  AVBufferRef* dev = nullptr;
  if (av_hwdevice_ctx_create(&dev, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) < 0) return false;
  AVBufferRef* frames = av_hwframe_ctx_alloc(dev);
  auto* fc = frames ? reinterpret_cast<AVHWFramesContext*>(frames->data) : nullptr;
  if (fc) {
    fc->format = AV_PIX_FMT_VAAPI;
    fc->sw_format = AV_PIX_FMT_NV12;
    fc->width = width;
    fc->height = height;
    fc->initial_pool_size = 8;
  }
  if (!fc || av_hwframe_ctx_init(frames) < 0) {
    av_buffer_unref(&frames);
    av_buffer_unref(&dev);
    return false;
  }
  c->pix_fmt = AV_PIX_FMT_VAAPI;
  c->hw_frames_ctx = frames;
  *device = dev;
  return true;
}
