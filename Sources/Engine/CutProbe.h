#pragma once
// A measuring aid of test runs (`--cut-probe T [scene ids…]`): cuts T seconds after start-up
// and prints, for the frames around the cut, what the program picture shows (mean luma and
// colour), what each program layer's source is doing and how the first program video plays.
// It shows how many frames after a cut the new picture appears, without a camera on a screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Engine;

namespace CutProbe {
// Reads the launch arguments and schedules the probe; nothing outside a test run.
void install();

struct Plan {
  double at = 0;
  std::vector<std::string> scenes;
};
// The probe asked for by these arguments, if any.
std::optional<Plan> plan(const std::vector<std::string>& args);
// Mean luma and colour of BGRA pixels, as the probe prints them ("luma=… rgb=r,g,b").
std::string colourText(const std::vector<uint8_t>& bgra);
}  // namespace CutProbe
