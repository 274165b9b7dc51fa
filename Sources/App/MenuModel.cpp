#include "App/MenuModel.h"

#include <map>

namespace MenuCommands {

namespace {
std::map<std::string, std::function<void(const std::string&)>>& handlers() {
  static std::map<std::string, std::function<void(const std::string&)>> h;
  return h;
}
}  // namespace

void on(const std::string& word, std::function<void(const std::string&)> handler) { handlers()[word] = std::move(handler); }

bool has(const std::string& word) { return handlers().count(word) > 0; }

bool run(const std::string& command) {
  auto colon = command.find(':');
  std::string word = command.substr(0, colon);
  auto it = handlers().find(word);
  if (it == handlers().end() || !it->second) return false;
  auto handler = it->second;  // the handler may register others
  handler(colon == std::string::npos ? std::string() : command.substr(colon + 1));
  return true;
}

}  // namespace MenuCommands
