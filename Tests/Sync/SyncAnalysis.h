#pragma once
// Lip-sync measurement of a recording of the sync clip: every second the clip shows one white
// frame and starts a 1 kHz tone on the same instant, and a strip of 16 black or white blocks
// along the top carries the clip's frame number in binary. The analysis finds each flash and
// each tone onset in the written file, pairs them, and reads the frame numbers against the
// frames' time stamps to count pictures that were skipped or shown twice.
#include <string>
#include <vector>

namespace SyncAnalysis {

struct Pair {
  double flash = 0;  // seconds in the file
  double tone = 0;
  double offset() const { return tone - flash; }  // positive: the sound is late
};

struct Result {
  std::string error;  // not empty when the file could not be read
  std::vector<Pair> pairs;
  std::vector<double> flashes, tones;
  double frameRate = 0;
  int skipped = 0;   // clip frames missing between two recorded frames
  int repeated = 0;  // recorded frames that show the frame before them again
  int dropped = 0;   // output frames missing from the file (time stamps a frame apart or more)
  int loops = 0;     // places where the clip started over
  struct Jump {
    double at;   // seconds in the file
    long frame;  // the clip frame shown there
    long step;   // pictures skipped (above 0) or repeated (below 0) before it
  };
  std::vector<Jump> jumps;
  double mean() const;
  double spread() const;  // largest minus smallest offset
  double stddev() const;
};

Result analyse(const std::string& file);

// The limits a recording must meet (milliseconds); `check` lists each one missed.
struct Limits {
  double offset = 20, mean = 10, interval = 3;
};
std::vector<std::string> check(const Result& r, const Limits& limits);
// Every offset and interval, then the summary, as lines of text.
std::string report(const Result& r);

// Makes the clip with the ffmpeg program: 640x360 at 30 fps, H.264, 48 kHz PCM sound.
bool makeClip(const std::string& file, double seconds, std::string& error);

}  // namespace SyncAnalysis
