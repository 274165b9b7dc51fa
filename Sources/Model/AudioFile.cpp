#include "Model/AudioFile.h"

#include <algorithm>
#include <cctype>

namespace AudioFile {

const std::set<std::string>& exts() {
  static const std::set<std::string> e{"wav", "mp3", "m4a", "aac", "aif", "aiff", "aifc", "caf", "flac"};
  return e;
}

bool isAudioPath(const std::string& path) {
  auto slash = path.find_last_of('/');
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return exts().count(ext) > 0;
}

std::string audioTypes() {
  std::string list;
  for (const std::string& e : exts()) list += (list.empty() ? "*." : " *.") + e;
  return "Sound files (" + list + ")";
}

std::set<std::string>& ids() {
  static std::set<std::string> s;
  return s;
}

}  // namespace AudioFile
