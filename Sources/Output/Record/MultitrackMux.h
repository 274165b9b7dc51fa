#pragma once
// The closing step of a multitrack recording: one ffmpeg child puts the finished track files
// into one movie, an AAC stream per track named after it, each shifted so the tracks line up
// in time. The track files stay as they are; an existing movie is never overwritten.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace MultitrackMux {
struct Input {
  std::string title;
  std::string path;
  std::optional<double> startHost;  // host time of the track's first frame
};
// The stream title ffmpeg gets: runs of characters other than letters, digits, "_", space,
// ".", "(", ")", "&", "'" and "-" become one space; at most 60 characters.
std::string streamName(const std::string& title);
// ffmpeg's arguments after the program name, writing `out`.
std::vector<std::string> args(const std::vector<Input>& tracks, const std::string& out);
// Main thread; `done` (success, a message naming the file written or the failure) comes once,
// on the main thread. `ffmpeg`: the program, nothing when none was found.
void run(const std::string& dir, const std::vector<Input>& tracks, const std::optional<std::string>& ffmpeg,
         std::function<void(bool ok, const std::string& message)> done);
}  // namespace MultitrackMux
