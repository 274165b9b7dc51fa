#pragma once
// The capture-card runtime's object model, declared here from what the bridge calls: reference
// counted interfaces (QueryInterface, AddRef, Release first), found by 16-byte identifiers and
// made by two factory functions of the runtime library. Only the calls the bridge makes are
// declared. Input and output interfaces come in three generations (16, 15, 14), each its own
// type with its own identifier, so every call goes through the declaration of its generation.
#include <cstdint>

namespace Dl {

using Result = int32_t;  // 0 = success
constexpr Result kOk = 0;
constexpr Result kFail = static_cast<Result>(0x80004005u);
constexpr Result kNoInterface = static_cast<Result>(0x80000004u);

struct Iid {
  uint8_t b[16];
  bool operator==(const Iid&) const = default;
};

// A four-character code, first character most significant.
constexpr uint32_t code(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 | uint8_t(s[3]);
}

// Interface identifiers. Each family shares its first fifteen bytes; the last one tells the
// interfaces apart.
constexpr Iid iid(uint8_t n) { return Iid{{0x56, 0x4c, 0x44, 0x4c, 0x2d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, n}}; }
namespace Ids {
constexpr Iid unknown = Iid{{0, 0, 0, 0, 0, 0, 0, 0, 0xc0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr Iid inputV16 = iid(1), inputV15 = iid(2), inputV14 = iid(3);
constexpr Iid outputV16 = iid(4), outputV15 = iid(5), outputV14 = iid(6);
constexpr Iid inputCallback = iid(7), inputCallbackV14 = iid(8);
constexpr Iid videoFrameV14 = iid(9), bufferAccess = iid(10), bufferAccessAlt = iid(11);
constexpr Iid attributes = iid(12), status = iid(13), configuration = iid(14), configurationAlt = iid(15);
}  // namespace Ids

// Items read or written by code.
constexpr uint32_t kVersionItem = code("vers");
constexpr uint32_t kBusyItem = code("busy");
constexpr uint32_t kInputConnectionItem = code("vicn");
constexpr uint32_t kFormatDetectionItem = code("infd");
constexpr uint32_t kModeHi59 = code("Hi59");
constexpr uint32_t k2vuy = code("2vuy");
constexpr uint32_t kBGRA = code("BGRA");
constexpr uint32_t kLowerFirst = code("lowr"), kUpperFirst = code("uppr"), kSegmented = code("psf ");
constexpr uint32_t kNoInputSource = 1u << 31;  // a captured frame's flag
constexpr uint32_t kDetectedRGB444 = 1u << 1;  // format change: the signal is RGB 4:4:4
constexpr uint32_t kReadAccess = 1, kWriteAccess = 2;
constexpr uint32_t kSample16 = 16;

struct Unknown {
  virtual Result QueryInterface(Iid iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
};

struct DisplayMode : Unknown {
  virtual Result GetName(const char** name) = 0;  // the caller frees the text with free()
  virtual uint32_t GetDisplayMode() = 0;
  virtual long GetWidth() = 0;
  virtual long GetHeight() = 0;
  virtual Result GetFrameRate(int64_t* duration, int64_t* scale) = 0;
  virtual uint32_t GetFieldDominance() = 0;
};

struct DisplayModeIterator : Unknown {
  virtual Result Next(DisplayMode** mode) = 0;
};

struct Device : Unknown {
  virtual Result GetModelName(const char** name) = 0;    // freed with free()
  virtual Result GetDisplayName(const char** name) = 0;  // freed with free()
};

struct Iterator : Unknown {
  virtual Result Next(Device** device) = 0;
};

struct ApiInformation : Unknown {
  virtual Result GetString(uint32_t item, const char** value) = 0;  // freed with free()
};

struct Attributes : Unknown {
  virtual Result GetFlag(uint32_t item, bool* value) = 0;
};

struct Status : Unknown {
  virtual Result GetInt(uint32_t item, int64_t* value) = 0;
};

struct Configuration : Unknown {
  virtual Result SetInt(uint32_t item, int64_t value) = 0;
};

struct VideoFrame : Unknown {
  virtual long GetWidth() = 0;
  virtual long GetHeight() = 0;
  virtual long GetRowBytes() = 0;
  virtual uint32_t GetPixelFormat() = 0;
  virtual uint32_t GetFlags() = 0;
};

// The oldest generation's frame reaches its memory directly.
struct VideoFrameV14 : VideoFrame {
  virtual Result GetBytes(void** bytes) = 0;
};

// Newer generations open a frame's memory for reading or writing first.
struct BufferAccess : Unknown {
  virtual Result StartAccess(uint32_t flags) = 0;
  virtual Result EndAccess(uint32_t flags) = 0;
  virtual Result GetBytes(void** bytes) = 0;
};

struct AudioPacket : Unknown {
  virtual long GetSampleFrameCount() = 0;
  virtual Result GetBytes(void** bytes) = 0;
};

struct InputCallback : Unknown {
  virtual Result VideoInputFormatChanged(uint32_t events, DisplayMode* mode, uint32_t detected) = 0;
  virtual Result VideoInputFrameArrived(VideoFrame* frame, AudioPacket* audio) = 0;
};

template <int Gen>
struct Input : Unknown {
  virtual Result GetDisplayMode(uint32_t mode, DisplayMode** out) = 0;
  virtual Result EnableVideoInput(uint32_t mode, uint32_t format, uint32_t flags) = 0;
  virtual Result DisableVideoInput() = 0;
  virtual Result EnableAudioInput(uint32_t rate, uint32_t sampleType, uint32_t channels) = 0;
  virtual Result DisableAudioInput() = 0;
  virtual Result StartStreams() = 0;
  virtual Result StopStreams() = 0;
  virtual Result PauseStreams() = 0;
  virtual Result FlushStreams() = 0;
  virtual Result SetCallback(InputCallback* callback) = 0;
};

template <int Gen>
struct MutableFrame : VideoFrame {};

template <int Gen>
struct Output : Unknown {
  virtual Result GetDisplayModeIterator(DisplayModeIterator** out) = 0;
  virtual Result EnableVideoOutput(uint32_t mode, uint32_t flags) = 0;
  virtual Result DisableVideoOutput() = 0;
  virtual Result CreateVideoFrame(int32_t width, int32_t height, int32_t rowBytes, uint32_t format, uint32_t flags,
                                  MutableFrame<Gen>** out) = 0;
  virtual Result DisplayVideoFrameSync(VideoFrame* frame) = 0;
  virtual Result EnableAudioOutput(uint32_t rate, uint32_t sampleType, uint32_t channels, uint32_t streamType) = 0;
  virtual Result DisableAudioOutput() = 0;
  virtual Result WriteAudioSamplesSync(void* samples, uint32_t frames, uint32_t* written) = 0;
  virtual Result ScheduleVideoFrame(VideoFrame* frame, int64_t time, int64_t duration, int64_t scale) = 0;
  virtual Result StartScheduledPlayback(int64_t start, int64_t scale, double speed) = 0;
  virtual Result StopScheduledPlayback(int64_t stop, int64_t* actual, int64_t scale) = 0;
  virtual Result GetBufferedVideoFrameCount(uint32_t* count) = 0;
  virtual Result GetScheduledStreamTime(int64_t scale, int64_t* time, double* speed) = 0;
  virtual Result ScheduleAudioSamples(void* samples, uint32_t frames, int64_t time, int64_t scale, uint32_t* scheduled) = 0;
  virtual Result GetBufferedAudioSampleFrameCount(uint32_t* count) = 0;
  virtual Result FlushBufferedAudioSamples() = 0;
};

// The two factories the runtime library exports.
using IteratorFactory = Iterator* (*)();
using ApiInformationFactory = ApiInformation* (*)();
constexpr const char* kIteratorFactory = "CreateDeckLinkIteratorInstance_0004";
constexpr const char* kApiInformationFactory = "CreateDeckLinkAPIInformationInstance_0001";

}  // namespace Dl
