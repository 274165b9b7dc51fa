#pragma once
// The backup and pre-show slate: while a stream is live and the program has nothing to show,
// the encoded output carries a card (a picture fitted on black, or a short text on a dark card)
// instead: before the first picture ("preshow") and after the picture has been gone a set time
// ("backup"). It meets the output only through its frame and sound hooks; the engine's program
// and the monitors never see it. Main thread, except the sound hook on the program-audio thread,
// which only reads two atomics and never decodes or waits.
#include <QImage>
#include <atomic>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Output/AudioChunk.h"
#include "Output/Slate/SlateVideo.h"
#include "Platform/Gpu/GpuTexture.h"

using json = nlohmann::json;

namespace Slate {
struct Seen {
  int64_t n = 0;
  double at = 0;
};
struct State {
  std::optional<std::string> showing;
  bool installed = false;
  std::optional<double> lostAt;  // monotonic
  bool sawPicture = false;
  std::map<std::string, Seen> seen;
  bool testLive = false;
  std::optional<std::string> testForce;
  TexturePtr tex;
  std::string texKey;
};
// The video player of the current slate episode and output size; swapped whole under its lock.
std::shared_ptr<SlateVideo> video();
void setVideo(std::shared_ptr<SlateVideo> player);
// The player to ask for a picture, made for a new path or size; none while there is no usable one.
std::shared_ptr<SlateVideo> currentVideo(int w, int h);
// The sound hook, as the output calls it on the program-audio thread.
std::optional<AudioChunk> soundHook(const AudioChunk& chunk);
State& state();
// Written on the main thread, read by the sound hook.
extern std::atomic<bool> soundOn;
extern std::atomic<float> soundGain;

// Whether a stream is live (a destination relay runs); the output fills it, tests replace it.
std::function<bool()>& isLive();

json fb();
void install();
void tick(double now);
bool programHasPicture(double now);
void set(const std::optional<std::string>& next);
void syncSound();
// The card: W × H premultiplied BGRA, or a null image when it cannot be made.
QImage render(int w, int h, const std::string& text, const std::string& picturePath);
// The slate picture in the model texture's size; painted once per key.
TexturePtr texture(GpuTexture& model);
void selfTest();
}  // namespace Slate
