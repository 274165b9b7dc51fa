#include "Output/Encode/HevcEncoder.h"

#include <cstring>

#include "Output/Encode/Vaapi.h"
#include "Platform/Media/AvPtr.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
#include <libavutil/opt.h>
}

namespace {
// x265 takes planar 4:2:0: the luma rows as they are, the interleaved chroma split in two.
void toPlanar(const AVFrame* nv12, AVFrame* out) {
  const int w = out->width, h = out->height, cw = (w + 1) / 2, ch = (h + 1) / 2;
  for (int y = 0; y < h; ++y)
    std::memcpy(out->data[0] + size_t(y) * out->linesize[0], nv12->data[0] + size_t(y) * nv12->linesize[0], size_t(w));
  for (int y = 0; y < ch; ++y) {
    const uint8_t* uv = nv12->data[1] + size_t(y) * nv12->linesize[1];
    uint8_t* u = out->data[1] + size_t(y) * out->linesize[1];
    uint8_t* v = out->data[2] + size_t(y) * out->linesize[2];
    for (int x = 0; x < cw; ++x) {
      u[x] = uv[2 * x];
      v[x] = uv[2 * x + 1];
    }
  }
}
}  // namespace

std::vector<std::string> HevcEncoder::defaultBackends() { return {"hevc_vaapi", "libx265"}; }

std::unique_ptr<HevcEncoder> HevcEncoder::open(int width, int height, int kbps, const std::vector<std::string>& backends,
                                               std::string* why) {
  std::string reasons;
  if (width >= 16 && height >= 16 && kbps > 0) {
    for (const auto& name : backends) {
      std::unique_ptr<HevcEncoder> e(new HevcEncoder());
      std::string reason;
      if (e->tryOpen(name, width, height, kbps, &reason)) return e;
      reasons += (reasons.empty() ? "" : "; ") + name + ": " + reason;
    }
  } else {
    reasons = "size " + std::to_string(width) + "x" + std::to_string(height) + " cannot be encoded";
  }
  if (why) *why = "no HEVC encoder could be opened" + (reasons.empty() ? std::string() : " (" + reasons + ")");
  return nullptr;
}

bool HevcEncoder::tryOpen(const std::string& name, int width, int height, int kbps, std::string* why) {
  auto fail = [why](const std::string& reason) {
    *why = reason;
    return false;
  };
  const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
  if (!codec) return fail("not in this build");
  if (name == "hevc_vaapi" && !Vaapi::hasRenderNode()) return fail("no render node");
  ctx_ = avcodec_alloc_context3(codec);
  if (!ctx_) return fail("out of memory");
  AVCodecContext* c = ctx_;
  c->width = width;
  c->height = height;
  c->time_base = AVRational{1, timeScale};
  c->framerate = AVRational{30, 1};  // the output's rate; rate control budgets by it
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->max_b_frames = 0;
  c->gop_size = keyInterval;
  c->keyint_min = keyInterval;
  c->bit_rate = int64_t(kbps) * 1000;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_range = AVCOL_RANGE_MPEG;
  c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* opts = nullptr;
  if (name == "libx265") {
    // Measured at 1080p30 on 8 cores (Benchmarks/Output): "ultrafast" runs at about twice real
    // time on half the processor time of "superfast", which only just keeps up ("veryfast"
    // manages about 17 pictures a second). Closed GOPs make every key frame a sync point a
    // fragment can start at.
    av_dict_set(&opts, "preset", "ultrafast", 0);
    av_dict_set(&opts, "x265-params", "bframes=0:scenecut=0:open-gop=0:keyint=60:min-keyint=60:info=0:log-level=error", 0);
  } else if (name == "hevc_vaapi") {
    c->profile = FF_PROFILE_HEVC_MAIN;
    if (!Vaapi::attach(c, width, height, &device_)) return fail("no VA-API device");
  }
  int rc = avcodec_open2(c, codec, &opts);
  av_dict_free(&opts);
  if (rc < 0) return fail(Av::text(rc));
  pic_ = av_frame_alloc();
  if (!pic_) return fail("out of memory");
  if (!c->hw_frames_ctx) {
    pic_->format = AV_PIX_FMT_YUV420P;
    pic_->width = width;
    pic_->height = height;
    if (int e = av_frame_get_buffer(pic_, 64); e < 0) return fail(Av::text(e));
  }
  name_ = name;
  return true;
}

HevcEncoder::~HevcEncoder() {
  if (pic_) av_frame_free(&pic_);
  if (ctx_) avcodec_free_context(&ctx_);
  if (device_) av_buffer_unref(&device_);
}

int HevcEncoder::width() const { return ctx_ ? ctx_->width : 0; }
int HevcEncoder::height() const { return ctx_ ? ctx_->height : 0; }

int HevcEncoder::encode(const AVFrame* nv12, int64_t pts, const Sink& out) {
  if (!nv12 || nv12->width != ctx_->width || nv12->height != ctx_->height) return AVERROR(EINVAL);
  int rc;
  if (ctx_->hw_frames_ctx) {
    av_frame_unref(pic_);
    rc = av_hwframe_get_buffer(ctx_->hw_frames_ctx, pic_, 0);
    if (rc >= 0) rc = av_hwframe_transfer_data(pic_, nv12, 0);
  } else {
    // The codec may still hold the last picture's buffer: write into a fresh one then.
    rc = av_frame_make_writable(pic_);
    if (rc >= 0) toPlanar(nv12, pic_);
  }
  if (rc < 0) return rc;
  pic_->pts = pts;
  pic_->color_primaries = AVCOL_PRI_BT709;
  pic_->color_trc = AVCOL_TRC_BT709;
  pic_->colorspace = AVCOL_SPC_BT709;
  pic_->color_range = AVCOL_RANGE_MPEG;
  rc = avcodec_send_frame(ctx_, pic_);
  if (rc < 0) return rc;
  return drain(out);
}

int HevcEncoder::flush(const Sink& out) {
  int rc = avcodec_send_frame(ctx_, nullptr);
  if (rc < 0 && rc != AVERROR_EOF) return rc;
  return drain(out);
}

int HevcEncoder::drain(const Sink& out) {
  AVPacket* pkt = av_packet_alloc();
  int rc = 0;
  for (;;) {
    rc = avcodec_receive_packet(ctx_, pkt);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
      rc = 0;
      break;
    }
    if (rc < 0) break;
    pkt->dts = pkt->pts;  // no reordering
    bool go = out(pkt);
    av_packet_unref(pkt);
    if (!go) break;
  }
  av_packet_free(&pkt);
  return rc;
}
