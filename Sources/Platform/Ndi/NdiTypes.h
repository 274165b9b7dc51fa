#pragma once
// The few records and values of the NDI runtime's C interface that this program uses, laid
// out as the runtime's published ABI has them (we declare them ourselves; the runtime is
// loaded at run time and never linked). Field order and widths matter: they are passed by
// pointer to the runtime.
#include <cstdint>

namespace Ndi {

constexpr uint32_t fourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t kBGRA = fourCC('B', 'G', 'R', 'A');
constexpr uint32_t kBGRX = fourCC('B', 'G', 'R', 'X');
constexpr uint32_t kUYVY = fourCC('U', 'Y', 'V', 'Y');
constexpr uint32_t kFLTP = fourCC('F', 'L', 'T', 'p');

// What a capture call returned.
enum FrameType : int { kNone = 0, kVideo = 1, kAudio = 2, kMetadata = 3, kError = 4, kStatusChange = 100 };
constexpr int kColorBGRXBGRA = 0;
constexpr int kBandwidthHighest = 100;
constexpr int kProgressive = 1;
constexpr int64_t kSynthesizeTimecode = INT64_MAX;

struct SourceRef {
  const char* name = nullptr;
  const char* url = nullptr;
};

struct FindCreate {
  bool showLocalSources = true;
  const char* groups = nullptr;
  const char* extraIps = nullptr;
};

struct RecvCreateV3 {
  SourceRef source;
  int colorFormat = kColorBGRXBGRA;
  int bandwidth = kBandwidthHighest;
  bool allowVideoFields = false;
  const char* recvName = nullptr;
};

struct SendCreate {
  const char* name = nullptr;
  const char* groups = nullptr;
  bool clockVideo = false;
  bool clockAudio = false;
};

struct VideoFrameV2 {
  int xres = 0, yres = 0;
  uint32_t fourCC = 0;
  int frameRateN = 0, frameRateD = 0;
  float aspect = 0;
  int frameFormat = kProgressive;
  int64_t timecode = kSynthesizeTimecode;
  uint8_t* data = nullptr;
  int lineStride = 0;
  const char* metadata = nullptr;
  int64_t timestamp = 0;
};

struct AudioFrameV2 {
  int sampleRate = 0, channels = 0, samples = 0;
  int64_t timecode = kSynthesizeTimecode;
  float* data = nullptr;
  int channelStride = 0;
  const char* metadata = nullptr;
  int64_t timestamp = 0;
};

struct AudioFrameV3 {
  int sampleRate = 0, channels = 0, samples = 0;
  int64_t timecode = kSynthesizeTimecode;
  uint32_t fourCC = 0;
  uint8_t* data = nullptr;
  int channelStride = 0;  // bytes between channels for planar formats
  const char* metadata = nullptr;
  int64_t timestamp = 0;
};

struct MetadataFrame {
  int length = 0;
  int64_t timecode = 0;
  char* data = nullptr;
};

using Instance = void*;

}  // namespace Ndi
