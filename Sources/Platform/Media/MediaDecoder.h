#pragma once
// Demuxes and decodes one media file on the calling thread: pictures come out as upright BGRA
// frames with square pixels, sound as 48 kHz interleaved stereo float. Not thread-safe: one
// decode thread owns it. Media times are seconds from the file's own start. Pictures are
// planar YUV 4:2:0 (the GPU turns them into BGRA), with their media time in `time`.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Media/AvPtr.h"
#include "Platform/Frames/CpuFrame.h"
#include "Platform/Frames/FramePool.h"
#include "Platform/Media/MediaInfo.h"

class MediaDecoder {
 public:
  struct Options {
    bool video = true;
    bool sound = true;
    bool tryHardware = true;
    // Pictures with alpha come out as straight BGRA frames (others stay YUV); VP9 tagged with
    // alpha opens with the decoder that keeps it.
    bool keepAlpha = false;
    // A numbered picture sequence: a printf pattern ("clip_%04d.png") and its first number,
    // read at 30 pictures a second.
    std::string sequence;
    int sequenceStart = 0;
  };
  // The sequence a numbered picture file starts ("wipe_0001.png" with a "wipe_0002.png" beside
  // it gives "wipe_%04d.png" from 1); nothing for any other file.
  struct Sequence {
    std::string pattern;
    int start = 0;
  };
  static std::optional<Sequence> sequenceOf(const std::string& path);
  // Opens the file; nothing and a plain `error` when it cannot be read as media.
  static std::unique_ptr<MediaDecoder> open(const std::string& path, Options options, std::string* error);
  ~MediaDecoder();

  const MediaInfo& info() const { return info_; }
  bool decodesVideo() const { return video_ != nullptr; }
  bool decodesSound() const { return sound_dec_ != nullptr; }
  // The sound track has given all it has (it may end before the picture).
  bool soundFinished() const { return soundDone_; }

  enum class Got { Picture, Sound, End, Failed };
  // Decodes until a picture or a chunk of sound is out, or the file ends.
  Got next();
  // After Picture: its media time; `convert` makes the frame (only for pictures that are shown,
  // which keeps seeking forward cheap).
  double picturePts() const { return picturePts_; }
  FramePtr convert();
  // Keeps the current picture aside (a reference, no copy) while decoding goes on; a seek
  // decodes forward and shows the last picture at or before its target.
  void keep();
  bool hasKept() const;
  FramePtr convertKept();
  // After Sound: the chunk and the media time of its first frame.
  const std::vector<float>& sound() const { return sound_; }
  int soundFrames() const { return static_cast<int>(sound_.size() / 2); }
  double soundPts() const { return soundPts_; }
  const std::string& failure() const { return failure_; }

  // Moves to the key frame at or before `t`; decoding goes on from there.
  bool seek(double t);

 private:
  MediaDecoder() = default;
  bool openVideo(bool tryHardware);
  bool openSound();
  bool receivePicture();
  bool receiveSound();
  double seconds(int64_t ts, AVRational base) const;
  void rotate(const CpuFrame& in, CpuFrame& out) const;

  MediaInfo info_;
  Av::Format fmt_;
  Av::Codec video_, sound_dec_;
  Av::Buffer hwDevice_;
  Av::Sws sws_;
  Av::Swr swr_;
  Av::Packet pkt_ = Av::packet();
  Av::Frame frame_ = Av::frame();
  Av::Frame swFrame_ = Av::frame();
  Av::Frame picture_ = Av::frame();  // the last picture received, not yet converted
  Av::Frame kept_ = Av::frame();
  double keptPts_ = 0;
  FramePtr convertFrame(AVFrame* pic, double pts);
  FramePtr convertAlpha(AVFrame* pic, double pts);
  bool keepAlpha_ = false;
  int videoIndex_ = -1, soundIndex_ = -1;
  double start_ = 0;
  bool drained_ = false;
  bool videoDone_ = true, soundDone_ = true;
  double picturePts_ = 0;
  double soundPts_ = 0;
  std::vector<float> sound_;
  std::string failure_;
  std::shared_ptr<FramePool> pool_ = FramePool::make(4), turnPool_ = FramePool::make(8);
};
