#include "Studio/Sources/SourceKinds.h"

#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "Model/AudioFile.h"

namespace {
struct Kind {
  const char* text;
  const char* symbol;
  const char* icon;
};

const std::map<std::string, Kind>& kinds() {
  static const std::map<std::string, Kind> table{
      {"image", {"Image", "photo", "image"}},
      {"camera", {"Camera", "video", "camera"}},
      {"ndi", {"NDI", "dot.radiowaves.left.and.right", "radio"}},
      {"countdown", {"Countdown", "clock", "clock"}},
      {"overlay", {"Overlay", "textformat", "type"}},
      {"screen", {"Screen", "display", "screen"}},
      {"shot", {"Shot", "viewfinder", "camera"}},
      {"bminput", {"Blackmagic input", "cable.connector", "cast"}},
      {"guest", {"Guest", "person", "user"}},
      {"zoom", {"Zoom", "video", "video"}},
      {"qelmeet", {"QEL Meet", "person", "camera"}},
      {"test", {"Test pattern", "checkerboard.rectangle", "pattern"}},
      {"slides", {"Slides", "rectangle.on.rectangle", "presentation"}},
      {"website", {"Website", "globe", "globe"}},
      {"whiteboard", {"Whiteboard", "pencil.and.scribble", "edit"}},
  };
  return table;
}

std::string capitalised(const std::string& type) {
  std::string out = type;
  bool start = true;
  for (char& c : out) {
    bool letter = std::isalnum(static_cast<unsigned char>(c));
    if (start && letter) c = char(std::toupper(static_cast<unsigned char>(c)));
    start = !letter;
  }
  return out;
}

bool screenShare(const Source& s) { return s.raw.is_object() && s.raw.contains("screenOf"); }
}  // namespace

namespace SourceKinds {
bool isAudio(const Source& s) {
  if (s.type != "video") return false;
  std::string ext = std::filesystem::path(s.path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return AudioFile::exts().count(ext) > 0;
}

Label typeLabel(const Source& s) {
  if (screenShare(s)) return {"Guest screen share", "display"};
  if (s.type == "video") return isAudio(s) ? Label{"Audio", "music.note"} : Label{"Video", "film"};
  auto it = kinds().find(s.type);
  if (it != kinds().end()) return {it->second.text, it->second.symbol};
  return {capitalised(s.type), "square.dashed"};
}

std::string kindIcon(const Source& s) {
  if (screenShare(s)) return "screen";
  if (s.type == "video") return "film";
  auto it = kinds().find(s.type);
  return it != kinds().end() ? it->second.icon : "camera";
}

std::string fmt(double seconds) {
  long t = std::isfinite(seconds) && seconds > 0 ? long(std::min(seconds, 1e12)) : 0;
  char buf[48];
  if (t >= 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", t / 3600, (t / 60) % 60, t % 60);
  else std::snprintf(buf, sizeof buf, "%ld:%02ld", t / 60, t % 60);
  return buf;
}

Status judge(const std::string& s) {
  if (s.empty()) return {"Starting…", Tone::busy};
  static const QRegularExpression busy("Connecting|Starting|Looking|Waiting|Loading|Asleep");
  return {s, busy.match(QString::fromStdString(s)).hasMatch() ? Tone::busy : Tone::error};
}

Status status(const Source& s, const Seen& seen, int64_t& lastFrames) {
  Label label = typeLabel(s);
  if (s.type == "video") {
    if (seen.fileMissing) return {isAudio(s) ? "Audio file not found" : "Video file not found", Tone::error};
    return {label.text + (s.mode == "take" ? " · Once on take" : " · Loop"), Tone::normal};
  }
  if (s.type == "image") return seen.fileMissing ? Status{"Image not found", Tone::error} : Status{label.text, Tone::normal};
  if (!seen.hasPicture) return s.type == "shot" ? Status{"Its camera was removed", Tone::error} : Status{label.text, Tone::normal};
  if (!seen.live) return {label.text, Tone::normal};
  int64_t f = seen.frames;
  bool delivering = f > 0 && (f != lastFrames || s.type == "slides" || s.type == "whiteboard");
  lastFrames = f;
  // A picture size in the status ("1920×1080") is a report of frames, not a problem.
  if (delivering && (seen.status.empty() || seen.status.find("×") != std::string::npos)) return {label.text, Tone::normal};
  return judge(seen.status);
}
}  // namespace SourceKinds
