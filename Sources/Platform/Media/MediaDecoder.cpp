#include "Platform/Media/MediaDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <regex>
#include <unistd.h>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/hwcontext.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {
AVPixelFormat pickFormat(AVCodecContext* ctx, const AVPixelFormat* formats) {
  // Take the GPU surface when the decoder offers it; otherwise the first software format.
  if (ctx->hw_device_ctx) {
    for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f)
      if (*f == AV_PIX_FMT_VAAPI) return *f;
  }
  for (const AVPixelFormat* f = formats; *f != AV_PIX_FMT_NONE; ++f) {
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(*f);
    if (d && !(d->flags & AV_PIX_FMT_FLAG_HWACCEL)) return *f;
  }
  return formats[0];
}

bool hardwareAllowed() {
  if (std::getenv("VL_MEDIA_SOFTWARE")) return false;
  return access("/dev/dri/renderD128", R_OK | W_OK) == 0;
}

int clockwiseTurn(const AVStream* st) {
  size_t size = 0;
  const uint8_t* sd = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (!sd || size < 9 * sizeof(int32_t)) return 0;
  double ccw = av_display_rotation_get(reinterpret_cast<const int32_t*>(sd));
  if (!std::isfinite(ccw)) return 0;
  long quarter = std::lround(-ccw / 90.0);
  return static_cast<int>(((quarter % 4) + 4) % 4) * 90;
}
}  // namespace

std::unique_ptr<MediaDecoder> MediaDecoder::open(const std::string& path, Options options, std::string* error) {
  // Failures reach people through the error text; the library's own chatter stays off stderr.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  std::unique_ptr<MediaDecoder> d(new MediaDecoder());
  d->keepAlpha_ = options.keepAlpha;
  AVFormatContext* raw = nullptr;
  const AVInputFormat* format = nullptr;
  AVDictionary* inputOptions = nullptr;
  if (!options.sequence.empty()) {
    format = av_find_input_format("image2");
    av_dict_set(&inputOptions, "framerate", "30", 0);
    av_dict_set_int(&inputOptions, "start_number", options.sequenceStart, 0);
  }
  const std::string& url = options.sequence.empty() ? path : options.sequence;
  int r = avformat_open_input(&raw, url.c_str(), format, &inputOptions);
  av_dict_free(&inputOptions);
  if (r < 0) {
    if (error) *error = "This file could not be read as a video or sound file (" + Av::text(r) + ").";
    return nullptr;
  }
  d->fmt_.reset(raw);
  r = avformat_find_stream_info(raw, nullptr);
  if (r < 0) {
    if (error) *error = "This file could not be read as a video or sound file (" + Av::text(r) + ").";
    return nullptr;
  }
  if (raw->start_time != AV_NOPTS_VALUE) d->start_ = raw->start_time / double(AV_TIME_BASE);
  if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) d->info_.duration = raw->duration / double(AV_TIME_BASE);

  int v = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (v >= 0 && !(raw->streams[v]->disposition & AV_DISPOSITION_ATTACHED_PIC)) d->videoIndex_ = v;
  int a = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (a >= 0) d->soundIndex_ = a;
  d->info_.hasVideo = d->videoIndex_ >= 0;
  d->info_.hasSound = d->soundIndex_ >= 0;
  if (!d->info_.hasVideo && !d->info_.hasSound) {
    if (error) *error = "This file has no picture or sound to play.";
    return nullptr;
  }
  if (d->info_.hasVideo && options.video && !d->openVideo(options.tryHardware)) {
    if (error) *error = "The video in this file cannot be decoded.";
    return nullptr;
  }
  if (d->info_.hasSound && options.sound && !d->openSound()) {
    d->sound_dec_.reset();  // play the picture silently
    d->soundIndex_ = -1;
    d->info_.hasSound = false;
  }
  if (d->sound_dec_) {
    const AVStream* st = raw->streams[d->soundIndex_];
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
      double begin = st->start_time != AV_NOPTS_VALUE ? d->seconds(st->start_time, st->time_base) : 0;
      d->info_.soundEnd = begin + st->duration * av_q2d(st->time_base);
    }
  }
  d->videoDone_ = !d->video_;
  d->soundDone_ = !d->sound_dec_;
  if (d->videoDone_ && d->soundDone_) {
    if (error) *error = "This file has no picture or sound to play.";
    return nullptr;
  }
  return d;
}

MediaDecoder::~MediaDecoder() = default;

std::optional<MediaDecoder::Sequence> MediaDecoder::sequenceOf(const std::string& path) {
  static const std::regex numbered(R"(^(.*?)(\d+)(\.png)$)", std::regex::icase);
  std::smatch m;
  if (!std::regex_match(path, m, numbered)) return std::nullopt;
  std::string digits = m[2];
  if (digits.size() > 9) return std::nullopt;
  int first = std::stoi(digits);
  char next[16];
  std::snprintf(next, sizeof next, "%0*d", int(digits.size()), first + 1);
  if (access((m[1].str() + next + m[3].str()).c_str(), R_OK) != 0) return std::nullopt;
  std::string prefix = m[1];
  std::string escaped;
  for (char c : prefix) escaped += c == '%' ? std::string("%%") : std::string(1, c);
  return Sequence{escaped + "%0" + std::to_string(digits.size()) + "d" + m[3].str(), first};
}

bool MediaDecoder::openVideo(bool tryHardware) {
  AVStream* st = fmt_->streams[videoIndex_];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (keepAlpha_) {
    // The built-in VP9 decoder drops the alpha side channel; libvpx's keeps it.
    const AVDictionaryEntry* tag = av_dict_get(st->metadata, "alpha_mode", nullptr, 0);
    if (st->codecpar->codec_id == AV_CODEC_ID_VP9 && tag && std::string(tag->value) == "1")
      if (const AVCodec* vpx = avcodec_find_decoder_by_name("libvpx-vp9")) codec = vpx;
    tryHardware = false;  // GPU surfaces carry no alpha
  }
  if (!codec) return false;
  video_.reset(avcodec_alloc_context3(codec));
  if (!video_ || avcodec_parameters_to_context(video_.get(), st->codecpar) < 0) return false;
  video_->pkt_timebase = st->time_base;
  video_->get_format = pickFormat;
  if (tryHardware && hardwareAllowed()) {
    AVBufferRef* dev = nullptr;
    if (av_hwdevice_ctx_create(&dev, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) == 0) {
      hwDevice_.reset(dev);
      video_->hw_device_ctx = av_buffer_ref(dev);
      info_.hardware = true;
    }
  }
  video_->thread_count = info_.hardware ? 1 : 0;
  if (avcodec_open2(video_.get(), codec, nullptr) < 0) return false;

  info_.codedWidth = st->codecpar->width;
  info_.codedHeight = st->codecpar->height;
  AVRational sar = av_guess_sample_aspect_ratio(fmt_.get(), st, nullptr);
  if (sar.num > 0 && sar.den > 0) {
    info_.sarX = sar.num;
    info_.sarY = sar.den;
  }
  info_.rotation = clockwiseTurn(st);
  int w = std::max(1, static_cast<int>(std::lround(info_.codedWidth * info_.sarX / info_.sarY)));
  int h = std::max(1, info_.codedHeight);
  bool sideways = info_.rotation == 90 || info_.rotation == 270;
  info_.width = sideways ? h : w;
  info_.height = sideways ? w : h;
  AVRational fr = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  if (fr.num > 0 && fr.den > 0) info_.fps = av_q2d(fr);
  return info_.codedWidth > 0 && info_.codedHeight > 0;
}

bool MediaDecoder::openSound() {
  AVStream* st = fmt_->streams[soundIndex_];
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  if (!codec) return false;
  sound_dec_.reset(avcodec_alloc_context3(codec));
  if (!sound_dec_ || avcodec_parameters_to_context(sound_dec_.get(), st->codecpar) < 0) return false;
  sound_dec_->pkt_timebase = st->time_base;
  if (avcodec_open2(sound_dec_.get(), codec, nullptr) < 0) return false;
  AVChannelLayout in;
  if (sound_dec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || sound_dec_->ch_layout.nb_channels <= 0)
    av_channel_layout_default(&in, std::max(1, sound_dec_->ch_layout.nb_channels));
  else
    av_channel_layout_copy(&in, &sound_dec_->ch_layout);
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* swr = nullptr;
  int r = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, 48000, &in, sound_dec_->sample_fmt,
                              sound_dec_->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (r < 0 || !swr) return false;
  swr_.reset(swr);
  return swr_init(swr) >= 0;
}

double MediaDecoder::seconds(int64_t ts, AVRational base) const {
  return ts * av_q2d(base) - start_;
}

MediaDecoder::Got MediaDecoder::next() {
  for (;;) {
    if (!videoDone_ && receivePicture()) return Got::Picture;
    if (!soundDone_ && receiveSound()) return Got::Sound;
    if (videoDone_ && soundDone_) return Got::End;
    if (drained_) return Got::End;  // decoders gave all they had
    int r = av_read_frame(fmt_.get(), pkt_.get());
    if (r == AVERROR(EAGAIN)) continue;
    if (r < 0) {
      // End of file, or a damaged tail that reads like one: let the decoders give what they hold.
      if (video_ && !videoDone_) avcodec_send_packet(video_.get(), nullptr);
      if (sound_dec_ && !soundDone_) avcodec_send_packet(sound_dec_.get(), nullptr);
      drained_ = true;
      if (r != AVERROR_EOF && !avio_feof(fmt_->pb)) failure_ = Av::text(r);
      continue;
    }
    if (pkt_->stream_index == videoIndex_ && video_) avcodec_send_packet(video_.get(), pkt_.get());
    else if (pkt_->stream_index == soundIndex_ && sound_dec_) avcodec_send_packet(sound_dec_.get(), pkt_.get());
    av_packet_unref(pkt_.get());
  }
}

bool MediaDecoder::receivePicture() {
  int r = avcodec_receive_frame(video_.get(), frame_.get());
  if (r == AVERROR_EOF) videoDone_ = true;
  if (r < 0) return false;
  av_frame_unref(picture_.get());
  if (frame_->format == AV_PIX_FMT_VAAPI) {
    av_frame_unref(swFrame_.get());
    if (av_hwframe_transfer_data(swFrame_.get(), frame_.get(), 0) < 0) {
      av_frame_unref(frame_.get());
      return false;
    }
    av_frame_copy_props(swFrame_.get(), frame_.get());
    av_frame_move_ref(picture_.get(), swFrame_.get());
    av_frame_unref(frame_.get());
  } else {
    av_frame_move_ref(picture_.get(), frame_.get());
  }
  int64_t ts = picture_->best_effort_timestamp;
  double step = info_.fps > 0 ? 1.0 / info_.fps : 1.0 / 30;
  picturePts_ = ts == AV_NOPTS_VALUE ? picturePts_ + step : seconds(ts, fmt_->streams[videoIndex_]->time_base);
  return true;
}

bool MediaDecoder::receiveSound() {
  for (;;) {
    int r = avcodec_receive_frame(sound_dec_.get(), frame_.get());
    if (r == AVERROR_EOF) soundDone_ = true;
    if (r < 0) return false;
    int cap = swr_get_out_samples(swr_.get(), frame_->nb_samples);
    int64_t delay = swr_get_delay(swr_.get(), 48000);
    int64_t ts = frame_->best_effort_timestamp;
    double pts = ts == AV_NOPTS_VALUE ? soundPts_ + soundFrames() / 48000.0
                                      : seconds(ts, fmt_->streams[soundIndex_]->time_base) - delay / 48000.0;
    sound_.resize(static_cast<size_t>(std::max(cap, 0)) * 2);
    uint8_t* out = reinterpret_cast<uint8_t*>(sound_.data());
    int n = cap > 0 ? swr_convert(swr_.get(), &out, cap, const_cast<const uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples)
                    : 0;
    av_frame_unref(frame_.get());
    if (n <= 0) continue;
    sound_.resize(static_cast<size_t>(n) * 2);
    soundPts_ = pts;
    return true;
  }
}

FramePtr MediaDecoder::convert() { return convertFrame(picture_.get(), picturePts_); }

void MediaDecoder::keep() {
  av_frame_unref(kept_.get());
  if (av_frame_ref(kept_.get(), picture_.get()) == 0) keptPts_ = picturePts_;
}

bool MediaDecoder::hasKept() const { return kept_->buf[0] != nullptr; }

FramePtr MediaDecoder::convertKept() {
  FramePtr f = hasKept() ? convertFrame(kept_.get(), keptPts_) : nullptr;
  av_frame_unref(kept_.get());
  return f;
}

FramePtr MediaDecoder::convertAlpha(AVFrame* pic, double pts) {
  sws_.reset(sws_getCachedContext(sws_.release(), pic->width, pic->height, static_cast<AVPixelFormat>(pic->format), info_.width,
                                  info_.height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!sws_) return nullptr;
  FramePtr f = pool_->get(CpuFrame::Format::BGRA, info_.width, info_.height);
  if (!f) return nullptr;
  uint8_t* dst[4] = {f->planes[0].data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {f->strides[0], 0, 0, 0};
  sws_scale(sws_.get(), pic->data, pic->linesize, 0, pic->height, dst, dstStride);
  f->straight = true;
  f->time = pts;
  return f;
}

FramePtr MediaDecoder::convertFrame(AVFrame* pic, double pts) {
  if (!pic->buf[0]) return nullptr;
  const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(pic->format));
  if (keepAlpha_ && desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA) && info_.rotation == 0) return convertAlpha(pic, pts);
  bool sideways = info_.rotation == 90 || info_.rotation == 270;
  int w = sideways ? info_.height : info_.width;
  int h = sideways ? info_.width : info_.height;
  // Also squares the pixels (the target width carries the sample aspect ratio).
  sws_.reset(sws_getCachedContext(sws_.release(), pic->width, pic->height, static_cast<AVPixelFormat>(pic->format), w,
                                  h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!sws_) return nullptr;
  FramePtr f = pool_->get(CpuFrame::Format::YUV420, w, h);
  if (!f) return nullptr;
  f->straight = false;
  uint8_t* dst[4] = {f->planes[0].data(), f->planes[1].data(), f->planes[2].data(), nullptr};
  int dstStride[4] = {f->strides[0], f->strides[1], f->strides[2], 0};
  sws_scale(sws_.get(), pic->data, pic->linesize, 0, pic->height, dst, dstStride);
  bool hd = pic->colorspace == AVCOL_SPC_BT709 ||
            (pic->colorspace == AVCOL_SPC_UNSPECIFIED && std::max(info_.codedWidth, info_.codedHeight) >= 1280);
  f->matrix = hd ? CpuFrame::Matrix::BT709 : CpuFrame::Matrix::BT601;
  f->time = pts;
  if (info_.rotation == 0) return f;
  FramePtr turned = turnPool_->get(CpuFrame::Format::YUV420, info_.width, info_.height);
  if (!turned) return nullptr;
  rotate(*f, *turned);
  turned->matrix = f->matrix;
  turned->time = pts;
  return turned;
}

void MediaDecoder::rotate(const CpuFrame& in, CpuFrame& out) const {
  for (int i = 0; i < 3; ++i) {
    const int W = in.planeWidth(i), H = in.planeHeight(i);
    const int OW = out.planeWidth(i), OH = out.planeHeight(i);
    for (int oy = 0; oy < OH; ++oy) {
      uint8_t* dst = out.planes[i].data() + static_cast<size_t>(oy) * out.strides[i];
      for (int ox = 0; ox < OW; ++ox) {
        int x, y;
        if (info_.rotation == 90) x = oy, y = H - 1 - ox;
        else if (info_.rotation == 180) x = W - 1 - ox, y = H - 1 - oy;
        else x = W - 1 - oy, y = ox;
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        dst[ox] = in.planes[i][static_cast<size_t>(y) * in.strides[i] + x];
      }
    }
  }
}

bool MediaDecoder::seek(double t) {
  int64_t target = static_cast<int64_t>(std::max(0.0, t + start_) * AV_TIME_BASE);
  int r = av_seek_frame(fmt_.get(), -1, target, AVSEEK_FLAG_BACKWARD);
  if (r < 0) r = avformat_seek_file(fmt_.get(), -1, INT64_MIN, target, target, 0);
  if (video_) avcodec_flush_buffers(video_.get());
  if (sound_dec_) avcodec_flush_buffers(sound_dec_.get());
  if (swr_) swr_init(swr_.get());
  av_frame_unref(picture_.get());
  av_frame_unref(kept_.get());
  drained_ = false;
  videoDone_ = !video_;
  soundDone_ = !sound_dec_;
  return r >= 0;
}
