#pragma once
// Pictures put up since the start, by who put them up: "pgm" and "pvw" for the monitors (the
// raster monitor's read-backs and the GL monitor's draws), "thumbs" for the live thumbnails.
// --cpu-log and --idle-test report them. Main thread.
#include <cstdint>
#include <map>
#include <string>

namespace Presents {
void count(const std::string& who);
// Every count so far; "pgm", "pvw" and "thumbs" are always there, 0 before their first.
std::map<std::string, uint64_t> all();
uint64_t total();
}  // namespace Presents
