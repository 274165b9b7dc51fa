#include "Kit/SheetTour.h"

#include <algorithm>

namespace SheetTour {
std::vector<Row>& rows() {
  static std::vector<Row> table = [] {
    const std::pair<const char*, bool> names[] = {
        {"destinations", false}, {"countdown", false},     {"meetings", false},        {"synccheck", false},
        {"autodirector", false}, {"monitors", false},      {"sdi", false},             {"music", false},
        {"captions", false},     {"slides", false},        {"lyrics", false},          {"scripture", false},
        {"highlights", false},   {"airplay", false},       {"layout", true},           {"run", false},
        {"cammic", true},        {"zoom", true},           {"smixer", true},           {"share", true},
        {"streamer-shows", true}, {"guests", true},        {"cards", true},            {"streamer-music", true},
        {"whiteboard", true},    {"website", true},        {"videos", true},           {"prompter", true},
        {"keys", true},          {"share-files", true},    {"share-more", true},       {"names", true},
        {"airplay-start", false}, {"welcome", false},      {"more-tray", true}};
    std::vector<Row> out;
    for (const auto& [name, streamer] : names) out.push_back({name, streamer, {}});
    return out;
  }();
  return table;
}

void add(const std::string& name, Opener open, bool streamer) {
  auto& table = rows();
  auto it = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.name == name; });
  if (it == table.end()) {
    table.push_back({name, streamer, std::move(open)});
    return;
  }
  it->open = std::move(open);
}

std::function<void()>& showStreamer() {
  static std::function<void()> fn;
  return fn;
}

std::string open(const std::string& name, const std::optional<std::string>& extra) {
  for (const Row& row : rows()) {
    if (row.name != name || !row.open) continue;
    if (row.streamer && showStreamer()) showStreamer()();
    return row.open(extra) ? "sheet: " + name : "--sheet: " + name + " did not open";
  }
  return "--sheet: unknown " + name;
}

std::optional<std::string> extraArgument(const std::vector<std::string>& args) {
  auto it = std::find(args.begin(), args.end(), "--sheet");
  if (it == args.end() || ++it == args.end() || ++it == args.end()) return std::nullopt;
  if (it->rfind("--", 0) == 0) return std::nullopt;
  return *it;
}
}  // namespace SheetTour
