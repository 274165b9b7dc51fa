#include "Engine/Sources/Whiteboards.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"

namespace {
void write(const json& b) { AppSettings::shared().set({"ui", "boards"}, b); }
json list(const json& b) { return Dictionary::arr(b, "list"); }
}  // namespace

std::function<double()>& Whiteboards::clockMs() {
  static std::function<double()> f = [] {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  return f;
}

std::string Whiteboards::base36(uint64_t v) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v % 36]);
    v /= 36;
  } while (v);
  return s;
}

json Whiteboards::boards() {
  json b = AppSettings::shared().ui("boards");
  return b.is_object() ? b : json::object();
}

std::optional<json> Whiteboards::board(const std::string& id) {
  for (const json& r : list(boards()))
    if (Dictionary::str(r, "id") == id) return r;
  return std::nullopt;
}

std::optional<json> Whiteboards::current(const std::string& id) {
  auto it = drafts().find(id);
  if (it != drafts().end()) return it->second;
  return board(id);
}

json Whiteboards::newBoard(const std::string& bg) {
  json b = boards();
  json l = list(b);
  double ms = clockMs()();
  uint64_t t = std::isfinite(ms) && ms > 0 ? static_cast<uint64_t>(std::min(ms, 9.0e15)) : 0;
  auto taken = [&](const std::string& id) {
    return std::any_of(l.begin(), l.end(), [&](const json& r) { return Dictionary::str(r, "id") == id; });
  };
  while (taken("wb" + base36(t))) t++;
  json record = {{"id", "wb" + base36(t)},
                 {"name", "Whiteboard " + std::to_string(l.size() + 1)},
                 {"bg", bg},
                 {"pages", json::array({json::array()})},
                 {"page", 0}};
  l.push_back(record);
  b["list"] = l;
  b["cur"] = record["id"];
  if (!b.contains("layout")) b["layout"] = "side";
  write(b);
  return record;
}

json Whiteboards::ensure() {
  json b = boards();
  if (std::optional<json> c = board(Dictionary::str(b, "cur"))) return *c;
  json l = list(b);
  if (!l.empty()) return l[0];
  return newBoard("white");
}

void Whiteboards::setCur(const std::string& id) {
  json b = boards();
  b["cur"] = id;
  write(b);
}

json Whiteboards::pages(const json& board) {
  json out = json::array();
  if (board.is_object() && board.contains("pages") && board["pages"].is_array()) {
    for (const json& page : board["pages"]) {
      json strokes = json::array();
      if (page.is_array())
        for (const json& s : page)
          if (s.is_object()) strokes.push_back(s);
      out.push_back(strokes);
    }
  }
  if (out.empty()) out.push_back(json::array());
  return out;
}

int Whiteboards::pageIndex(const json& board) {
  double v = Dictionary::num(board, "page", 0);
  int last = static_cast<int>(pages(board).size()) - 1;
  if (!std::isfinite(v) || v < 0) return 0;
  return v > last ? last : static_cast<int>(v);
}

void Whiteboards::setPage(json& board, const json& strokes) {
  json p = pages(board);
  p[pageIndex(board)] = strokes;
  board["pages"] = p;
}

void Whiteboards::save(const json& record, bool makeCurrent) {
  json b = boards();
  json l = list(b);
  std::string id = Dictionary::str(record, "id");
  auto it = std::find_if(l.begin(), l.end(), [&](const json& r) { return Dictionary::str(r, "id") == id; });
  if (it != l.end())
    *it = record;
  else
    l.push_back(record);
  b["list"] = l;
  if (makeCurrent) b["cur"] = id;
  drafts().erase(id);
  write(b);
  touch();
}

void Whiteboards::deleteBoard(const std::string& id) {
  json b = boards();
  json l = json::array();
  for (const json& r : list(b))
    if (Dictionary::str(r, "id") != id) l.push_back(r);
  b["list"] = l;
  b["cur"] = l.empty() ? std::string() : Dictionary::str(l[0], "id");
  drafts().erase(id);
  write(b);
  touch();
}

std::map<std::string, json>& Whiteboards::drafts() {
  static std::map<std::string, json> d;
  return d;
}

std::map<std::string, json>& Whiteboards::liveStrokes() {
  static std::map<std::string, json> s;
  return s;
}

std::map<const void*, std::function<void()>>& Whiteboards::listeners() {
  static std::map<const void*, std::function<void()>> l;
  return l;
}

void Whiteboards::touch() {
  // Copied first: a listener may add or remove listeners.
  auto copy = listeners();
  for (auto& [key, fn] : copy) fn();
}
