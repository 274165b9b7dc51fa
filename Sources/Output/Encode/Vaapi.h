#pragma once
// VA-API sessions for the libavcodec encoders: a device on the first render node and a pool of
// NV12 surfaces the encoder takes its pictures from.
struct AVCodecContext;
struct AVBufferRef;

namespace Vaapi {
// True when the machine has a DRM render node to open.
bool hasRenderNode();
// Opens a device and gives `c` a frame pool of `width` x `height` NV12 surfaces (pix_fmt
// becomes VAAPI). On success `device` holds the device, which the caller releases after the
// codec; on failure `c` is unchanged and `device` stays empty.
bool attach(AVCodecContext* c, int width, int height, AVBufferRef** device);
}  // namespace Vaapi
