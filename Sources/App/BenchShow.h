#pragma once
// The show the decode benchmark plays: one looping video source per file, laid out as a grid in
// two scenes; scene B shows each cell's next video, so every take swaps what each cell decodes.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace BenchShow {
// Columns: the smallest whole number not below the square root of the count; rows: enough for
// the count. Nothing sensible for no files: callers refuse an empty list first.
std::pair<int, int> grid(size_t count);
// The studio dictionary; `resolution` is BENCH_SIZE when set, else "1920x1080".
nlohmann::json make(const std::vector<std::string>& files, const std::string& resolution);
// The benchmark's load line: "  t=%4.0fs  cpu=%5.1f%%  composite=%4.1f fps".
std::string loadLine(double elapsed, double cpu, double fps);
}  // namespace BenchShow
