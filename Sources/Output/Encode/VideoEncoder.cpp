#include "Output/Encode/VideoEncoder.h"

#include <dlfcn.h>

#include <cmath>
#include <future>
#include <mutex>

#include "Output/Encode/Vaapi.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

std::vector<std::string> VideoEncoder::defaultBackends() { return {"h264_vaapi", "h264_nvenc", "libx264"}; }

VideoEncoder::VideoEncoder(int w, int h, int f, int k, std::vector<std::string> backends)
    : width(w), height(h), fps(f), kbps(k), backends_(std::move(backends)),
      q_(std::make_unique<SerialQueue>("encoder")) {}

std::unique_ptr<VideoEncoder> VideoEncoder::create(int width, int height, int fps, int kbps,
                                                   std::vector<std::string> backends) {
  static std::once_flag quiet;
  std::call_once(quiet, [] { if (av_log_get_level() > AV_LOG_WARNING) av_log_set_level(AV_LOG_WARNING); });  // no per-run statistics
  if (width < 16 || height < 16 || fps < 1 || kbps < 1) return nullptr;
  std::unique_ptr<VideoEncoder> e(new VideoEncoder(width, height, fps, kbps, std::move(backends)));
  if (!e->make()) return nullptr;
  return e;
}

VideoEncoder::~VideoEncoder() {
  invalidate();
  q_.reset();
}

int VideoEncoder::gopFrames() const { return std::max(1, int(std::lround(double(fps) * gopSec.load()))); }

bool VideoEncoder::hasSession() const {
  std::lock_guard<std::mutex> hold(lock_);
  return ctx_ != nullptr;
}

std::string VideoEncoder::backend() const {
  std::lock_guard<std::mutex> hold(lock_);
  return ctx_ ? name_ : std::string();
}

bool VideoEncoder::hardware() const {
  auto b = backend();
  return b == "h264_vaapi" || b == "h264_nvenc";
}

std::string VideoEncoder::describe() const {
  auto b = backend();
  if (b == "h264_vaapi") return "H.264 hardware (VA-API)";
  if (b == "h264_nvenc") return "H.264 hardware (NVENC)";
  if (b == "libx264") return "H.264 software (x264)";
  return "H.264";
}

bool VideoEncoder::make() {
  bool ok = false;
  q_->sync([&] {
    for (const auto& name : backends_) {
      if (open(name)) {
        ok = true;
        break;
      }
    }
  });
  if (!ok) {
    Log::system("output: no H.264 encoder could be opened");
    return false;
  }
  applyRate();
  return true;
}

bool VideoEncoder::open(const std::string& name) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
  if (!codec) return false;
  if (name == "h264_nvenc") {
    // Without the driver's library the attempt only prints an error: skip it quietly.
    void* cuda = dlopen("libcuda.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!cuda) return false;
    dlclose(cuda);
  }
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return false;
  c->width = width;
  c->height = height;
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->pix_fmt = AV_PIX_FMT_NV12;
  c->max_b_frames = 0;
  c->gop_size = 2 * int(double(fps) * gopSec.load());
  c->bit_rate = int64_t(kbps.load()) * 1000;
  c->rc_max_rate = c->bit_rate * 12 / 10;
  c->rc_buffer_size = int(c->rc_max_rate);
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_range = AVCOL_RANGE_MPEG;
  c->profile = FF_PROFILE_H264_HIGH;
  AVDictionary* opts = nullptr;
  AVBufferRef* device = nullptr;
  if (name == "libx264") {
    av_dict_set(&opts, "preset", "veryfast", 0);
    av_dict_set(&opts, "tune", "zerolatency", 0);
    av_dict_set(&opts, "forced-idr", "1", 0);
    av_dict_set(&opts, "x264-params", "repeat-headers=1:scenecut=0", 0);
  } else if (name == "h264_nvenc") {
    av_dict_set(&opts, "preset", "p4", 0);
    av_dict_set(&opts, "tune", "ll", 0);
    av_dict_set(&opts, "zerolatency", "1", 0);
    av_dict_set(&opts, "forced-idr", "1", 0);
  } else if (name == "h264_vaapi") {
    if (!Vaapi::attach(c, width, height, &device)) {
      avcodec_free_context(&c);
      return false;
    }
  }
  int rc = avcodec_open2(c, codec, &opts);
  av_dict_free(&opts);
  if (rc < 0) {
    avcodec_free_context(&c);
    av_buffer_unref(&device);
    return false;
  }
  if (c->extradata && c->extradata_size > 0) annexB_.learn(c->extradata, size_t(c->extradata_size));
  std::lock_guard<std::mutex> hold(lock_);
  ctx_ = c;
  hwDevice_ = device;
  name_ = name;
  ++gen_;
  reported_ = false;
  return true;
}

void VideoEncoder::applyRate() {
  q_->async([this] {
    std::lock_guard<std::mutex> hold(lock_);
    if (!ctx_) return;
    // x264 and NVENC pick a changed rate up at their next frame; the ceiling lets bursts reach
    // 1.2 times the average over one second.
    ctx_->bit_rate = int64_t(kbps.load()) * 1000;
    ctx_->rc_max_rate = ctx_->bit_rate * 12 / 10;
    ctx_->rc_buffer_size = int(ctx_->rc_max_rate);
  });
}

void VideoEncoder::encode(std::shared_ptr<AVFrame> frame, double pts) {
  int64_t gen;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!ctx_ || !frame) return;
    gen = gen_;
  }
  int64_t index = n.fetch_add(1);
  bool key = (index % gopFrames()) == 0;
  if (forceKey.exchange(false)) key = true;
  ++inFlight_;
  q_->async([this, frame = std::move(frame), pts, key, gen] {
    run(frame, pts, key, gen);
    --inFlight_;
  });
}

void VideoEncoder::run(std::shared_ptr<AVFrame> frame, double pts, bool key, int64_t gen) {
  AVCodecContext* c;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!ctx_ || gen != gen_) return;
    c = ctx_;
  }
  AVFrame* in = av_frame_alloc();
  int rc = 0;
  if (c->hw_frames_ctx) {
    rc = av_hwframe_get_buffer(c->hw_frames_ctx, in, 0);
    if (rc >= 0) rc = av_hwframe_transfer_data(in, frame.get(), 0);
  } else {
    rc = av_frame_ref(in, frame.get());
  }
  if (rc >= 0) {
    in->pts = counter_++;
    in->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    in->key_frame = key ? 1 : 0;
    in->color_primaries = AVCOL_PRI_BT709;
    in->color_trc = AVCOL_TRC_BT709;
    in->colorspace = AVCOL_SPC_BT709;
    in->color_range = AVCOL_RANGE_MPEG;
    stamps_.emplace_back(in->pts, pts);
    rc = avcodec_send_frame(c, in);
  }
  av_frame_free(&in);
  if (rc < 0) {
    report(rc, gen);
    return;
  }
  drain(gen);
}

void VideoEncoder::drain(int64_t gen) {
  AVCodecContext* c;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!ctx_) return;
    c = ctx_;
  }
  AVPacket* pkt = av_packet_alloc();
  for (;;) {
    int rc = avcodec_receive_packet(c, pkt);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) break;
    if (rc < 0) {
      report(rc, gen);
      break;
    }
    double pts = 0;
    while (!stamps_.empty() && stamps_.front().first < pkt->pts) stamps_.pop_front();
    if (!stamps_.empty() && stamps_.front().first == pkt->pts) {
      pts = stamps_.front().second;
      stamps_.pop_front();
    }
    bool key = (pkt->flags & AV_PKT_FLAG_KEY) != 0;
    EncodedFrame f;
    f.annexB = std::make_shared<const std::vector<uint8_t>>(annexB_.normalise(pkt->data, size_t(pkt->size), key));
    f.pts = pts;
    f.key = key;
    av_packet_unref(pkt);
    if (onFrame && !f.annexB->empty()) onFrame(f);
  }
  av_packet_free(&pkt);
}

void VideoEncoder::report(int status, int64_t gen) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (gen != gen_ || reported_) return;
    reported_ = true;
  }
  if (onError) onError(status);
}

void VideoEncoder::invalidate() {
  if (!q_) return;
  q_->sync([this] { close(); });
}

void VideoEncoder::close() {
  AVCodecContext* c;
  AVBufferRef* dev;
  int64_t gen;
  {
    std::lock_guard<std::mutex> hold(lock_);
    c = ctx_;
    dev = hwDevice_;
    ctx_ = nullptr;
    hwDevice_ = nullptr;
    gen = ++gen_;
  }
  if (!c) return;
  // Frames still inside the encoder come out before the session ends.
  if (avcodec_send_frame(c, nullptr) >= 0) {
    AVPacket* pkt = av_packet_alloc();
    while (avcodec_receive_packet(c, pkt) >= 0) {
      bool key = (pkt->flags & AV_PKT_FLAG_KEY) != 0;
      double pts = 0;
      while (!stamps_.empty() && stamps_.front().first < pkt->pts) stamps_.pop_front();
      if (!stamps_.empty()) pts = stamps_.front().second, stamps_.pop_front();
      EncodedFrame f{std::make_shared<const std::vector<uint8_t>>(annexB_.normalise(pkt->data, size_t(pkt->size), key)), pts, key};
      av_packet_unref(pkt);
      if (onFrame && !f.annexB->empty()) onFrame(f);
    }
    av_packet_free(&pkt);
  }
  (void)gen;
  avcodec_free_context(&c);
  av_buffer_unref(&dev);
  stamps_.clear();
}

void VideoEncoder::flushQueue() {
  if (q_) q_->sync([] {});
}
