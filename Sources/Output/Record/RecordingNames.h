#pragma once
// Names of the per-source and per-channel recordings (ISO pictures, multitrack sound): the
// dated folder, file names made safe from display names, and the rule that nothing already on
// disk is reused or overwritten.
#include <ctime>
#include <set>
#include <string>

namespace RecordingNames {
// "Studio ISO yyyy-MM-dd HH.mm.ss" in local time.
std::string folderName(std::time_t when);
// Every run of characters other than letters, digits, "_", space, ".", "(", ")" and "-" becomes
// one "_"; spaces and tabs are trimmed; "source" when nothing is left.
std::string safeName(const std::string& name);
// Names within one recording are unique without regard to case: `name`, else "name 2",
// "name 3"… The lower-cased form of the one returned joins `taken`.
std::string claim(std::set<std::string>& taken, const std::string& name);
// `folder/stem ext`, or with "-2", "-3"… before `ext` when that path already exists.
std::string freePath(const std::string& folder, const std::string& stem, const std::string& ext);
}  // namespace RecordingNames
