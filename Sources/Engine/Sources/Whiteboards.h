#pragma once
// The board store ("ui"/"boards": "list" of boards, "cur", "layout"), the unsaved drafts and
// the strokes being drawn right now. Main thread only. Every change reaches every whiteboard
// source through `touch`.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

using json = nlohmann::json;

namespace Whiteboards {
json boards();
std::optional<json> board(const std::string& id);
// The draft of the board when there is one, else the stored record.
std::optional<json> current(const std::string& id);
// A new board, appended and made current. Its id ("wb" and the time in base 36) is never one
// already in the list, even for two boards made in one millisecond.
json newBoard(const std::string& bg);
json ensure();
void setCur(const std::string& id);
json pages(const json& board);
int pageIndex(const json& board);
void setPage(json& board, const json& strokes);
void save(const json& board, bool makeCurrent);
void deleteBoard(const std::string& id);
std::map<std::string, json>& drafts();
std::map<std::string, json>& liveStrokes();
// Repaints every whiteboard source, then whatever else listens (the slide ink).
void touch();
// Called by `touch`; whiteboard sources and slide sources add themselves.
std::map<const void*, std::function<void()>>& listeners();
// The clock in milliseconds; tests replace it.
std::function<double()>& clockMs();
std::string base36(uint64_t v);
}  // namespace Whiteboards
