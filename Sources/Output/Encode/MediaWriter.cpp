#include "Output/Encode/MediaWriter.h"

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "Output/Encode/AnnexB.h"
#include "Output/Encode/HevcEncoder.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Media/AvPtr.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace {

void tagBt709(AVCodecParameters* par) {
  par->color_primaries = AVCOL_PRI_BT709;
  par->color_trc = AVCOL_TRC_BT709;
  par->color_space = AVCOL_SPC_BT709;
  par->color_range = AVCOL_RANGE_MPEG;
}
}  // namespace

std::unique_ptr<MediaWriter> MediaWriter::open(const std::string& path, const std::string& format, int width, int height,
                                               const EncodedFrame* keyFrame, double t0, std::string* error,
                                               bool withSound) {
  std::unique_ptr<MediaWriter> w(new MediaWriter());
  w->path_ = path;
  w->t0_ = t0;
  auto fail = [&](const std::string& why) -> std::unique_ptr<MediaWriter> {
    if (error) *error = why;
    return nullptr;
  };
  if (!w->begin(format, error)) return nullptr;
  if (format != "m4a") {
    if (!keyFrame || !keyFrame->annexB) return fail("no key frame");
    AnnexB sets;
    sets.learn(keyFrame->annexB->data(), keyFrame->annexB->size());
    if (sets.sps().empty() || sets.pps().empty()) return fail("no parameter sets");
    w->vst_ = avformat_new_stream(w->fmt_, nullptr);
    auto* par = w->vst_->codecpar;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->codec_id = AV_CODEC_ID_H264;
    par->width = width;
    par->height = height;
    tagBt709(par);
    std::vector<uint8_t> extra = {0, 0, 0, 1};
    extra.insert(extra.end(), sets.sps().begin(), sets.sps().end());
    extra.insert(extra.end(), {0, 0, 0, 1});
    extra.insert(extra.end(), sets.pps().begin(), sets.pps().end());
    par->extradata = static_cast<uint8_t*>(av_mallocz(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(par->extradata, extra.data(), extra.size());
    par->extradata_size = int(extra.size());
    w->vst_->time_base = AVRational{1, 90000};
  }
  if ((withSound || !w->vst_) && !w->addAudio(error)) return nullptr;
  if (!w->start(error)) return nullptr;
  return w;
}

std::unique_ptr<MediaWriter> MediaWriter::openHevc(const std::string& path, const std::string& format, int width,
                                                   int height, int kbps, double t0,
                                                   const std::vector<std::string>& encoders, std::string* error) {
  std::unique_ptr<MediaWriter> w(new MediaWriter());
  w->path_ = path;
  w->t0_ = t0;
  // The encoder opens before the file exists: without one there is nothing on disk.
  w->hevc_ = HevcEncoder::open(width, height, kbps, encoders, error);
  if (!w->hevc_ || !w->begin(format, error)) return nullptr;
  w->vst_ = avformat_new_stream(w->fmt_, nullptr);
  avcodec_parameters_from_context(w->vst_->codecpar, w->hevc_->context());
  // "hvc1": parameter sets live in the sample description, the form players expect in MP4/MOV.
  w->vst_->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
  tagBt709(w->vst_->codecpar);
  w->vst_->time_base = AVRational{1, HevcEncoder::timeScale};
  if (!w->addAudio(error) || !w->start(error)) return nullptr;
  w->encodeQ_ = std::make_unique<SerialQueue>("record.hevc");
  return w;
}

std::unique_ptr<MediaWriter> MediaWriter::openAudio(const std::string& path, int kbps, std::string* error) {
  std::unique_ptr<MediaWriter> w(new MediaWriter());
  w->path_ = path;
  w->fromFirstSound_ = true;
  if (!w->begin("m4a", error) || !w->addAudio(error, kbps) || !w->start(error)) return nullptr;
  return w;
}

bool MediaWriter::begin(const std::string& format, std::string* error) {
  const char* muxer = format == "mov" ? "mov" : format == "m4a" ? "ipod" : "mp4";
  if (avformat_alloc_output_context2(&fmt_, nullptr, muxer, path_.c_str()) >= 0 && fmt_) return true;
  if (error) *error = "no muxer";
  return false;
}

bool MediaWriter::addAudio(std::string* error, int kbps) {
  const AVCodec* aac = avcodec_find_encoder_by_name("aac");
  if (!aac) {
    if (error) *error = "no AAC encoder";
    return false;
  }
  aac_ = avcodec_alloc_context3(aac);
  aac_->sample_rate = 48000;
  aac_->sample_fmt = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&aac_->ch_layout, 2);
  aac_->bit_rate = int64_t(kbps) * 1000;
  aac_->time_base = AVRational{1, 48000};
  if (fmt_->oformat->flags & AVFMT_GLOBALHEADER) aac_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (int rc = avcodec_open2(aac_, aac, nullptr); rc < 0) {
    if (error) *error = "AAC: " + Av::text(rc);
    return false;
  }
  // The encoder's first packet starts this far before the sound (its priming). A fragmented
  // file has no edit list to hide it: the packets are stamped from 0 and the sound handed to
  // the encoder starts this much after the first picture, so what a player decodes after the
  // priming lines up with the pictures (a negative stamp would make the muxer shift the
  // streams and leave the first picture behind).
  lead_ = double(aac_->initial_padding) / 48000.0;
  ast_ = avformat_new_stream(fmt_, nullptr);
  avcodec_parameters_from_context(ast_->codecpar, aac_);
  ast_->time_base = AVRational{1, 48000};
  aframe_ = av_frame_alloc();
  aframe_->format = AV_SAMPLE_FMT_FLTP;
  aframe_->nb_samples = aac_->frame_size;
  av_channel_layout_copy(&aframe_->ch_layout, &aac_->ch_layout);
  av_frame_get_buffer(aframe_, 0);
  return true;
}

bool MediaWriter::start(std::string* error) {
  if (int rc = avio_open2(&fmt_->pb, path_.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr); rc < 0) {
    if (error) *error = Av::text(rc);
    return false;
  }
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "movflags", "+frag_keyframe+empty_moov+default_base_moof", 0);
  int rc = avformat_write_header(fmt_, &opts);
  av_dict_free(&opts);
  if (rc < 0) {
    // A file without its header is no recording: it does not stay behind.
    avio_closep(&fmt_->pb);
    ::unlink(path_.c_str());
    if (error) *error = Av::text(rc);
    return false;
  }
  started_ = true;
  return true;
}

MediaWriter::~MediaWriter() {
  finish();
  encodeQ_.reset();
  if (aframe_) av_frame_free(&aframe_);
  if (aac_) avcodec_free_context(&aac_);
  if (fmt_) {
    if (fmt_->pb) avio_closep(&fmt_->pb);
    avformat_free_context(fmt_);
  }
}

std::string MediaWriter::lastError() const {
  std::lock_guard<std::mutex> hold(m_);
  return error_;
}

void MediaWriter::setFailed(const std::string& why) {
  std::lock_guard<std::mutex> hold(m_);
  if (!failed_) error_ = why;
  failed_ = true;
}

bool MediaWriter::write(AVPacket* pkt, AVStream* st, AVRational from) {
  pkt->stream_index = st->index;
  av_packet_rescale_ts(pkt, from, st->time_base);
  int rc;
  {
    std::lock_guard<std::mutex> hold(m_);
    if (failed_) return false;
    bool key = st == vst_ && (pkt->flags & AV_PKT_FLAG_KEY);
    rc = av_interleaved_write_frame(fmt_, pkt);
    // A key frame closes the fragment before it; pushing it to the file now means a crash loses
    // at most the fragment being written, however small the fragments of a still picture are.
    if (rc >= 0 && key && fmt_->pb) avio_flush(fmt_->pb);
    if (rc >= 0 && st == vst_) ++pictures_;
  }
  if (rc < 0) setFailed(Av::text(rc));
  return rc >= 0;
}

bool MediaWriter::video(const EncodedFrame& frame) {
  if (!vst_ || hevc_ || failed_ || finished_ || !frame.annexB) return false;
  if (needKey_ && !frame.key) return false;
  needKey_ = false;
  int64_t us = std::llround((frame.pts - t0_) * 1e6);
  if (us <= lastVideoUs_) us = lastVideoUs_ + 1;
  lastVideoUs_ = us;
  AVPacket* pkt = av_packet_alloc();
  av_new_packet(pkt, int(frame.annexB->size()));
  std::memcpy(pkt->data, frame.annexB->data(), frame.annexB->size());
  if (frame.key) pkt->flags |= AV_PKT_FLAG_KEY;
  pkt->pts = pkt->dts = us;
  pkt->duration = 1000000 / 30;  // the output runs at 30 frames a second
  bool ok = write(pkt, vst_, AVRational{1, 1000000});
  av_packet_free(&pkt);
  return ok;
}

bool MediaWriter::picture(std::shared_ptr<AVFrame> nv12, double pts) {
  if (!hevc_ || failed_ || finished_ || !nv12) return false;
  if (queued_.load() >= maxQueued) {
    ++dropped_;
    return true;
  }
  ++queued_;
  encodeQ_->async([this, nv12 = std::move(nv12), pts] {
    encodePicture(nv12.get(), pts);
    --queued_;
  });
  return true;
}

void MediaWriter::encodePicture(const AVFrame* nv12, double pts) {
  if (failed_) return;
  // Ticks from the file's start; two pictures never share one.
  int64_t tick = std::llround((pts - t0_) * HevcEncoder::timeScale);
  if (tick <= lastTick_) tick = lastTick_ + 1;
  lastTick_ = tick;
  if (int rc = hevc_->encode(nv12, tick, [this](AVPacket* pkt) { return writeHevc(pkt); }); rc < 0) setFailed("HEVC encoder: " + Av::text(rc));
}

bool MediaWriter::writeAac(AVPacket* pkt) {
  pkt->pts += aac_->initial_padding;
  pkt->dts += aac_->initial_padding;
  return write(pkt, ast_, aac_->time_base);
}

bool MediaWriter::writeHevc(AVPacket* pkt) {
  pkt->duration = HevcEncoder::timeScale / 30;  // the output runs at 30 frames a second
  return write(pkt, vst_, AVRational{1, HevcEncoder::timeScale});
}

bool MediaWriter::audio(const AudioChunk& chunk) {
  return chunk.data && sound(chunk.data->data(), chunk.frames, chunk.pts);
}

bool MediaWriter::sound(const float* s, int frames, double pts) {
  if (failed_ || finished_ || !s || !aac_) return false;
  if (fromFirstSound_ && audioFrames_ == 0) t0_ = pts - lead_;
  double end = pts + double(frames) / AudioChunk::rate;
  const double start = t0_ + lead_;
  if (start >= end) return true;  // ends before the file starts
  if (audioFrames_ == 0 && start > pts) {
    int cut = int(std::min<int64_t>(frames, std::llround((start - pts) * AudioChunk::rate)));
    s += 2 * cut;
    frames -= cut;
  } else if (audioFrames_ == 0 && pts > start) {
    // The file's sound starts with the picture: silence fills up to the first chunk.
    int64_t pad = std::llround((pts - start) * AudioChunk::rate);
    std::vector<float> zeros(size_t(std::min<int64_t>(pad, 48000 * 5)) * 2, 0.0f);
    if (!zeros.empty() && !writeAudioFrames(zeros.data(), int(zeros.size() / 2))) return false;
  }
  return frames <= 0 || writeAudioFrames(s, frames);
}

bool MediaWriter::writeAudioFrames(const float* in, int frames) {
  // The AAC encoder takes whole frames of `frame_size`; the rest waits in this writer's buffer.
  const int size = aac_->frame_size;
  int done = 0;
  while (done < frames) {
    int have = int(audioFrames_ % size);
    int take = std::min(size - have, frames - done);
    av_frame_make_writable(aframe_);
    float* L = reinterpret_cast<float*>(aframe_->data[0]);
    float* R = reinterpret_cast<float*>(aframe_->data[1]);
    for (int i = 0; i < take; ++i) {
      L[have + i] = in[2 * (done + i)];
      R[have + i] = in[2 * (done + i) + 1];
    }
    done += take;
    audioFrames_ += take;
    if (have + take < size) break;
    aframe_->pts = audioFrames_ - size;
    if (avcodec_send_frame(aac_, aframe_) < 0) return false;
    AVPacket* pkt = av_packet_alloc();
    while (avcodec_receive_packet(aac_, pkt) >= 0) {
      bool ok = writeAac(pkt);
      av_packet_unref(pkt);
      if (!ok) {
        av_packet_free(&pkt);
        return false;
      }
    }
    av_packet_free(&pkt);
  }
  return true;
}

void MediaWriter::finish() {
  if (finished_ || !fmt_) return;
  finished_ = true;
  if (!started_) return;
  if (encodeQ_) {
    // The pictures still queued are encoded and what the encoder holds comes out first.
    encodeQ_->sync([this] {
      if (failed_) return;
      if (int rc = hevc_->flush([this](AVPacket* pkt) { return writeHevc(pkt); }); rc < 0) setFailed("HEVC encoder: " + Av::text(rc));
    });
  }
  if (aac_ && !failed_) {
    avcodec_send_frame(aac_, nullptr);
    AVPacket* pkt = av_packet_alloc();
    while (avcodec_receive_packet(aac_, pkt) >= 0) {
      writeAac(pkt);
      av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
  }
  std::lock_guard<std::mutex> hold(m_);
  if (!failed_) av_write_trailer(fmt_);
  if (fmt_->pb) avio_closep(&fmt_->pb);
}
