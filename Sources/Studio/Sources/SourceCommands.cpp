#include "Studio/Sources/SourceCommands.h"

#include <map>

namespace SourceCommands {
namespace {
std::map<std::string, Run>& handlers() {
  static std::map<std::string, Run> map;
  return map;
}
}  // namespace

void set(const std::string& type, Run run) {
  if (run) handlers()[type] = std::move(run);
  else handlers().erase(type);
  HookBoard::shared().fill();
}

bool has(const std::string& type) { return handlers().count(type) > 0; }

bool send(const std::string& type, const std::string& sourceId, const std::string& command, int step) {
  auto it = handlers().find(type);
  return it != handlers().end() && it->second && it->second(sourceId, command, step);
}

Hook<std::optional<bool>(const std::string&)>& countdownRunning() {
  static Hook<std::optional<bool>(const std::string&)> fn;
  return fn;
}

std::function<bool(const nlohmann::json&)>& clockIsTimed() {
  static std::function<bool(const nlohmann::json&)> fn;
  return fn;
}

bool isTimedClock(const nlohmann::json& settings) {
  if (auto& fn = clockIsTimed()) return fn(settings);
  if (!settings.is_object()) return false;
  auto text = [&](const char* key) {
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  std::string source = text("source");
  if (source == "up") return true;
  if (source != "down") return false;
  // Counting down to a time of day is not a timer.
  std::string dmode = text("dmode");
  return dmode.empty() ? text("until").empty() : dmode != "to";
}
}  // namespace SourceCommands
