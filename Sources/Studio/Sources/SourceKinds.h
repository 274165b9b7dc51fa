#pragma once
// What a source row says about its source: the kind text and icons of each type, the time-code
// format, and how a live source's frames and status become the row's status text and tone.
// Pure functions, so the tables are tested without a window.
#include <cstdint>
#include <string>

#include "Model/Source.h"

namespace SourceKinds {
struct Label {
  std::string text;    // "Camera", "Video", "Guest screen share"…
  std::string symbol;  // the system symbol name ("video", "film"…)
};
Label typeLabel(const Source& source);
// The line-icon name of the kind.
std::string kindIcon(const Source& source);
// A video source that plays a sound file (by the lower-cased extension).
bool isAudio(const Source& source);
// Seconds as M:SS, or H:MM:SS from an hour up; negative counts as 0, fractions are dropped.
std::string fmt(double seconds);

enum class Tone { normal, busy, error };
struct Status {
  std::string text;
  Tone tone = Tone::normal;
  bool operator==(const Status&) const = default;
};
// What the row knows when it refreshes.
struct Seen {
  bool fileMissing = false;
  bool hasPicture = false;
  bool live = false;            // the picture is a live source
  int64_t frames = 0;           // its frames received so far
  int64_t lastFrames = -1;      // at the previous refresh
  std::string status;           // its status text
};
// The status line for a source; `lastFrames` becomes the frame count for live sources.
Status status(const Source& source, const Seen& seen, int64_t& lastFrames);
// A non-empty live status judged alone: busy words are amber, anything else is an error.
Status judge(const std::string& status);
}  // namespace SourceKinds
