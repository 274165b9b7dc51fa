#pragma once
// The engine script of `--eng-script`: timed commands that drive and observe a run without an
// operator. "delay:command" entries separated by ";", each command a name with an optional
// "=" and "|"-separated arguments. Every command is echoed as an "eng: " line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Engine;
class GpuTexture;

namespace EngineScript {
struct Entry {
  double delay;
  std::string command;
};
// The entries of a script text; malformed entries are dropped.
std::vector<Entry> parse(const std::string& script);
// Reads `--eng-script` from the launch arguments and schedules its commands on the main queue.
void runFromArgs(Engine& engine);
// Commands that other subsystems own (camera-off cards, media, views, keys…) register here;
// `args` is the argument list cut at "|".
using Handler = std::function<void(Engine&, const std::string& argument, const std::vector<std::string>& args)>;
void add(const std::string& name, Handler handler);
// The start-up switches `--preview <scene name>` (after 2 s) and `--take` (after 3 s).
void launchSwitches();
// Runs one command at once.
void command(Engine& engine, const std::string& text);
// The state reports of "log" and "geo".
void log(Engine& engine);
void geo(Engine& engine);
// A number in its shortest form that reads back the same, always with a decimal point.
std::string plain(double v);
// Writes a texture as a PNG file; false when it cannot be read back or written, with the
// reason in `why` when given.
bool png(Engine& engine, GpuTexture& texture, const std::string& path, std::string* why = nullptr);
}  // namespace EngineScript
