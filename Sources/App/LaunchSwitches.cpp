#include "App/LaunchSwitches.h"

#include <algorithm>
#include <cctype>

#include "Helpers/Num.h"

namespace LaunchSwitches {

namespace {
std::vector<std::string>::const_iterator find(const std::vector<std::string>& args, const std::string& name) {
  if (args.size() < 2) return args.end();
  return std::find(args.begin() + 1, args.end(), name);
}
}  // namespace

std::optional<double> delay(const std::optional<std::string>& text) {
  return text ? Num::parseWithin(*text, -kMaxSeconds, kMaxSeconds) : std::nullopt;
}

std::optional<double> duration(const std::optional<std::string>& text) {
  return text ? Num::parseWithin(*text, 0, kMaxSeconds) : std::nullopt;
}

std::optional<std::string> value(const std::vector<std::string>& args, const std::string& name) {
  auto it = find(args, name);
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  return *(it + 1);
}

std::optional<std::pair<std::string, std::string>> pair(const std::vector<std::string>& args, const std::string& name) {
  auto it = find(args, name);
  if (it == args.end() || args.end() - it < 3) return std::nullopt;
  return std::make_pair(*(it + 1), *(it + 2));
}

bool has(const std::vector<std::string>& args, const std::string& name) { return find(args, name) != args.end(); }

std::optional<std::pair<int, int>> windowSize(const std::string& text) {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<double> numbers;
  size_t start = 0;
  while (start <= lower.size()) {
    size_t end = lower.find('x', start);
    if (end == std::string::npos) end = lower.size();
    // A side larger than any screen counts as a piece that does not parse.
    if (end > start)
      if (auto v = Num::parseWithin(std::string_view(lower).substr(start, end - start), -16384, 16384)) numbers.push_back(*v);
    start = end + 1;
  }
  if (numbers.size() != 2 || numbers[0] < 400 || numbers[1] < 300) return std::nullopt;
  return std::make_pair(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]));
}

std::optional<Bench> bench(const std::vector<std::string>& args) {
  auto it = find(args, "--bench");
  if (it == args.end()) return std::nullopt;
  Bench b;
  auto files = it + 1;
  // The seconds are optional: only an argument that is a number takes their place.
  if (files != args.end() && Num::parse(*files)) {
    if (auto s = Num::parseWithin(*files, 0, kMaxSeconds)) b.seconds = *s;
    ++files;
  }
  b.files.assign(files, args.end());
  return b;
}

std::optional<OutputAt> outputAt(const std::vector<std::string>& args) {
  auto values = pair(args, "--output-at");
  if (!values) return std::nullopt;
  auto d = delay(values->first);
  auto l = duration(values->second);
  if (!d || !l) return std::nullopt;
  return OutputAt{*d, *l};
}

std::optional<Snapshot> snapshot(const std::vector<std::string>& args) {
  auto it = find(args, "--snapshot");
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  Snapshot s{*(it + 1)};
  if (it + 2 != args.end())
    if (auto d = delay(*(it + 2))) s.delay = *d;
  return s;
}

std::optional<std::string> secretRefusal(const std::vector<std::string>& args) {
  static const std::pair<const char*, const char*> secrets[] = {{"--rtmp-key", "key"}, {"--import-password", "password"}};
  std::vector<std::string> readers;
  for (const auto& [name, what] : secrets) {
    if (!has(args, name)) continue;
    if (value(args, name) != "-")
      return std::string(name) + " takes the " + what + " from standard input: use " + name + " -";
    readers.push_back(name);
  }
  if (readers.size() > 1) return readers[0] + " and " + readers[1] + " both read standard input: only one switch can read standard input";
  return std::nullopt;
}

bool suppressesWelcome(const std::vector<std::string>& args) {
  static const char* const quiet[] = {"--show",     "--preview", "--take",  "--snapshot",  "--bench",    "--view",
                                      "--settings", "--shows",   "--panel", "--shortcuts", "--versions", "--sheet"};
  for (const char* s : quiet)
    if (has(args, s)) return true;
  return false;
}

}  // namespace LaunchSwitches
