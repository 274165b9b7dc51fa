#pragma once
// The capture-card bridge: a plain C interface over the card runtime, which is loaded at run
// time (libDeckLinkAPI.so in /usr/lib, /usr/local/lib or the loader's search; in a test run the
// library VL_DECKLINK_LIB names). Without the runtime every function reports absence. Callers
// see device indexes, opaque handles, C callbacks and error texts in their own buffers.
//
// Threads: every function may be called from any thread. Capture callbacks run on the
// runtime's thread with the capture's lock held: they return quickly and never close it.
#include <cstdint>

extern "C" {

struct VLDLCapture;
struct VLDLOutput;

struct VLDLStatus {
  int32_t kind;  // 0 started, 1 signal present, 2 no signal, 3 error
  int32_t width, height;
  double fps;
  int32_t fieldKind;  // 0 progressive, 1 interlaced, 2 progressive segmented frame
  uint32_t pixelFormat;
  const char* modeName;  // never null
  const char* message;   // never null; empty except for kind 3
};

typedef void (*VLDLVideoFn)(void* context, const void* bytes, int32_t width, int32_t height, int32_t rowBytes,
                            uint32_t pixelFormat);
typedef void (*VLDLAudioFn)(void* context, const int16_t* samples, uint32_t frameCount, uint32_t channels);
typedef void (*VLDLStatusFn)(void* context, const VLDLStatus* status);

int32_t vldl_available(void);
int32_t vldl_api_version(char* buffer, uint32_t length);
int32_t vldl_device_count(void);
int32_t vldl_device_info(int32_t index, char* name, int32_t nameLength, int32_t* canCapture, int32_t* canPlay);
int32_t vldl_device_capture_busy(int32_t index);

VLDLCapture* vldl_capture_open(int32_t index, const char* connection, int32_t audioChannels, void* context,
                               VLDLVideoFn onVideo, VLDLAudioFn onAudio, VLDLStatusFn onStatus, char* error,
                               uint32_t errorLength);
double vldl_capture_idle_seconds(VLDLCapture* capture);
void vldl_capture_close(VLDLCapture* capture);

int32_t vldl_out_mode_count(int32_t index);
int32_t vldl_out_mode_info(int32_t index, int32_t mode, int32_t* code, char* name, int32_t nameLength, int32_t* width,
                           int32_t* height, int32_t* timeScale, int32_t* frameDuration, int32_t* interlaced);
VLDLOutput* vldl_out_open(int32_t index, int32_t mode, int32_t audioChannels, char* error, int32_t errorLength);
int32_t vldl_out_frame(VLDLOutput* output, const void* uyvy, int32_t rowBytes);
uint32_t vldl_out_audio(VLDLOutput* output, const int16_t* samples, uint32_t frameCount);
int32_t vldl_out_failed_frames(VLDLOutput* output);
void vldl_out_stats(VLDLOutput* output, uint32_t* scheduled, uint32_t* late, uint32_t* skipped, uint32_t* buffered,
                    int32_t* scheduledMode);
int32_t vldl_out_busy(int32_t index);
void vldl_out_close(VLDLOutput* output);
}

namespace DeckLink {
// Lets VL_DECKLINK_LIB name the runtime: called at start-up of a test run, before the first use.
void allowTestLibrary();
}  // namespace DeckLink
