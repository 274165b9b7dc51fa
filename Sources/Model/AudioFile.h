#pragma once
// Sources of type "video" that play a sound file rather than a picture. Reading a source adds
// its id here; the engine and the mixer ask. Main thread only.
#include <set>
#include <string>

namespace AudioFile {
// Lower-case extensions of the sound files a video source can play.
const std::set<std::string>& exts();
// Whether the path's extension, in any case, is one of them.
bool isAudioPath(const std::string& path);
// The name filter open panels offer for sound files: "Sound files (*.aac *.aif …)".
std::string audioTypes();
// Ids of the sources read so far that play a sound file.
std::set<std::string>& ids();
}  // namespace AudioFile
