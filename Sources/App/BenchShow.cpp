#include "App/BenchShow.h"

#include <cmath>
#include <cstdio>

namespace BenchShow {

std::pair<int, int> grid(size_t count) {
  if (count == 0) return {0, 0};
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  // The square root of a perfect square can land a hair above the whole number.
  while (cols > 1 && static_cast<size_t>((cols - 1) * (cols - 1)) >= count) --cols;
  int rows = static_cast<int>((count + static_cast<size_t>(cols) - 1) / static_cast<size_t>(cols));
  return {cols, rows};
}

nlohmann::json make(const std::vector<std::string>& files, const std::string& resolution) {
  auto [cols, rows] = grid(files.size());
  nlohmann::json sources = nlohmann::json::array(), a = nlohmann::json::array(), b = nlohmann::json::array();
  size_t n = files.size();
  for (size_t i = 0; i < n; ++i) {
    std::string id = "v" + std::to_string(i);
    sources.push_back({{"id", id}, {"type", "video"}, {"name", files[i]}, {"path", files[i]}, {"mode", "loop"}});
    double x = static_cast<double>(i % static_cast<size_t>(cols)) / cols;
    double y = static_cast<double>(i / static_cast<size_t>(cols)) / rows;
    auto cell = [&](const std::string& layer, const std::string& src) {
      return nlohmann::json{{"id", layer}, {"src", src}, {"x", x}, {"y", y}, {"w", 1.0 / cols}, {"h", 1.0 / rows}, {"fit", "cover"}};
    };
    a.push_back(cell("a" + std::to_string(i), id));
    b.push_back(cell("b" + std::to_string(i), "v" + std::to_string((i + 1) % n)));
  }
  return {{"resolution", resolution},
          {"sources", sources},
          {"programId", "A"},
          {"previewId", "B"},
          {"scenes", {{{"id", "A"}, {"name", "A"}, {"layers", a}}, {{"id", "B"}, {"name", "B"}, {"layers", b}}}},
          {"transition", {{"type", "fade"}, {"ms", 1000}}}};
}

std::string loadLine(double elapsed, double cpu, double fps) {
  char line[96];
  std::snprintf(line, sizeof line, "  t=%4.0fs  cpu=%5.1f%%  composite=%4.1f fps", elapsed, cpu, fps);
  return line;
}

}  // namespace BenchShow
