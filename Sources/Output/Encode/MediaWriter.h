#pragma once
// One MP4, MOV or M4A file written in-process, in one of two ways: the encoded H.264 passes
// through as it is, or the program pictures are encoded to HEVC here (on the writer's own
// encode thread, so the caller never waits for the encoder; a picture that finds the encoder
// several pictures behind is dropped rather than queued). Program audio is encoded to AAC
// (160 kbit/s, 48 kHz stereo). Files are fragmented at every key frame with an empty initial
// index, so whatever was written before a crash still plays. Audio is written gaplessly: each
// chunk continues where the previous one ended. Driven from one thread (the mux queue).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/EncodedFrame.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;
struct AVPacket;
struct AVRational;
class HevcEncoder;
class SerialQueue;

class MediaWriter {
 public:
  // `format` is "mp4", "mov" or "m4a" (audio only). For video, `keyFrame` is the first key
  // frame (its parameter sets describe the stream). Nothing when the file cannot be created.
  // Without `withSound` the file holds the picture alone.
  static std::unique_ptr<MediaWriter> open(const std::string& path, const std::string& format, int width, int height,
                                           const EncodedFrame* keyFrame, double t0, std::string* error = nullptr,
                                           bool withSound = true);
  // A file whose video is encoded here to HEVC at `width` x `height` and `kbps`, trying
  // `encoders` in order. Nothing, and no file on disk, when no encoder opens.
  static std::unique_ptr<MediaWriter> openHevc(const std::string& path, const std::string& format, int width, int height,
                                               int kbps, double t0, const std::vector<std::string>& encoders,
                                               std::string* error = nullptr);
  // An M4A file of sound alone at `kbps` that starts with its first sound, wherever that
  // falls (a multitrack stem or the program mix beside it).
  static std::unique_ptr<MediaWriter> openAudio(const std::string& path, int kbps, std::string* error = nullptr);
  ~MediaWriter();

  bool video(const EncodedFrame& frame);
  // Queues one NV12 picture (left untouched) for the HEVC encoder. False once the file failed.
  bool picture(std::shared_ptr<AVFrame> nv12, double pts);
  bool audio(const AudioChunk& chunk);
  // The same for `frames` interleaved stereo frames whose first is due at `pts`.
  bool sound(const float* interleaved, int frames, double pts);
  // Encodes what is still queued and writes the trailer; the file is complete afterwards.
  void finish();
  bool failed() const { return failed_; }
  bool encodes() const { return hevc_ != nullptr; }
  const std::string& path() const { return path_; }
  double t0() const { return t0_; }
  std::string lastError() const;
  // Pictures dropped because the encoder was behind.
  int64_t dropped() const { return dropped_; }
  // Pictures in the file so far.
  int64_t pictures() const { return pictures_; }
  // Pictures waiting for the encoder at most; one more is dropped.
  static constexpr int maxQueued = 4;

 private:
  MediaWriter() = default;
  bool begin(const std::string& format, std::string* error);
  bool addAudio(std::string* error, int kbps = 160);
  bool start(std::string* error);
  void encodePicture(const AVFrame* nv12, double pts);  // encodeQ_
  bool writeHevc(AVPacket* pkt);
  bool writeAac(AVPacket* pkt);  // shifted past the encoder's priming
  bool writeAudioFrames(const float* interleaved, int frames);
  bool write(AVPacket* pkt, AVStream* st, AVRational from);
  void setFailed(const std::string& why);

  std::string path_;
  AVFormatContext* fmt_ = nullptr;
  AVStream* vst_ = nullptr;
  AVStream* ast_ = nullptr;
  AVCodecContext* aac_ = nullptr;
  AVFrame* aframe_ = nullptr;
  std::unique_ptr<HevcEncoder> hevc_;
  std::unique_ptr<SerialQueue> encodeQ_;  // runs the HEVC encoder
  std::atomic<int> queued_{0};
  std::atomic<int64_t> dropped_{0};
  std::atomic<int64_t> pictures_{0};
  mutable std::mutex m_;  // the muxer and error_: audio comes from the caller, HEVC packets from encodeQ_
  std::string error_;
  double t0_ = 0;
  double lead_ = 0;  // the AAC encoder's priming in seconds
  int64_t audioFrames_ = 0;   // frames handed to the AAC encoder
  int64_t lastVideoUs_ = -1;  // pass-through, caller's thread
  int64_t lastTick_ = -1;     // HEVC, encodeQ_
  bool needKey_ = true;
  bool fromFirstSound_ = false;  // openAudio: the file starts with its first sound
  std::atomic<bool> failed_{false};
  bool started_ = false;  // the header is on disk
  bool finished_ = false;
};
