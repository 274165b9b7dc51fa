#pragma once
// One MP4, MOV or M4A file written in-process: the encoded H.264 passes through as it is, the
// program audio is encoded to AAC (160 kbit/s, 48 kHz stereo). Files are fragmented at every
// key frame with an empty initial index, so whatever was written before a crash still plays.
// Audio is written gaplessly: each chunk continues where the previous one ended.
#include <memory>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/EncodedFrame.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVFrame;

class MediaWriter {
 public:
  // `format` is "mp4", "mov" or "m4a" (audio only). For video, `keyFrame` is the first key
  // frame (its parameter sets describe the stream). Nothing when the file cannot be created.
  static std::unique_ptr<MediaWriter> open(const std::string& path, const std::string& format, int width, int height,
                                           const EncodedFrame* keyFrame, double t0, std::string* error = nullptr);
  ~MediaWriter();

  bool video(const EncodedFrame& frame);
  bool audio(const AudioChunk& chunk);
  // Writes the trailer; the file is complete afterwards.
  void finish();
  bool failed() const { return failed_; }
  const std::string& path() const { return path_; }
  double t0() const { return t0_; }
  const std::string& lastError() const { return error_; }

 private:
  MediaWriter() = default;
  bool writeAudioFrames(const float* interleaved, int frames);
  bool write(struct AVPacket* pkt, AVStream* st, int64_t ptsUs);

  std::string path_, error_;
  AVFormatContext* fmt_ = nullptr;
  AVStream* vst_ = nullptr;
  AVStream* ast_ = nullptr;
  AVCodecContext* aac_ = nullptr;
  AVFrame* aframe_ = nullptr;
  double t0_ = 0;
  int64_t audioFrames_ = 0;  // frames handed to the AAC encoder
  int64_t lastVideoUs_ = -1;
  bool needKey_ = true;
  bool failed_ = false;
  bool finished_ = false;
};
