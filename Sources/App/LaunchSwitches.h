#pragma once
// Reading the launch switches of a start: each value is the argument right after the first
// occurrence of its switch. Numbers pass through Num: a delay or duration that is not finite or
// larger than a day counts as not given, like a value that does not parse, so no timer is ever
// armed with a value it cannot hold.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace LaunchSwitches {
constexpr double kMaxSeconds = 86400.0;

// A delay in seconds (negative: at the next turn of the main queue).
std::optional<double> delay(const std::optional<std::string>& text);
// A duration in seconds, 0 to a day.
std::optional<double> duration(const std::optional<std::string>& text);

// --window-size: "1280x720" (any case of x; empty pieces dropped, pieces that are not numbers
// dropped); exactly two numbers, width at least 400 and height at least 300.
std::optional<std::pair<int, int>> windowSize(const std::string& text);

// --bench [seconds] [files…]: an argument right after the switch that is a number is the seconds
// (20 when it is not finite or beyond a day); every other argument after the switch is a file.
struct Bench {
  double seconds = 20;
  std::vector<std::string> files;
};
std::optional<Bench> bench(const std::vector<std::string>& args);

// --output-at <delay> <duration>.
struct OutputAt {
  double delay = 0;
  double duration = 0;
};
std::optional<OutputAt> outputAt(const std::vector<std::string>& args);

// --snapshot <path> [seconds]: the delay is 4 s when missing or not a number.
struct Snapshot {
  std::string path;
  double delay = 4;
};
std::optional<Snapshot> snapshot(const std::vector<std::string>& args);

// The argument after the first occurrence of `name`, or nothing (also when it is the last).
std::optional<std::string> value(const std::vector<std::string>& args, const std::string& name);
// The two arguments after the first occurrence of `name`, or nothing when fewer follow.
std::optional<std::pair<std::string, std::string>> pair(const std::vector<std::string>& args, const std::string& name);
bool has(const std::vector<std::string>& args, const std::string& name);

// The switches that keep the welcome window from opening by itself.
bool suppressesWelcome(const std::vector<std::string>& args);

// Switches that carry a secret ("--rtmp-key", "--import-password") take only "-": the first line
// of standard input, so the secret never sits in the process's arguments. The line that refuses
// the start (the program then ends with status 2) when one is given anything else or nothing,
// or when two would read standard input; nothing when the secrets are given rightly.
std::optional<std::string> secretRefusal(const std::vector<std::string>& args);
}  // namespace LaunchSwitches
