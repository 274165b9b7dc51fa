#pragma once
// What every drawing surface shares: the tool, colour and size tables, the operator's ink
// preferences ("ui"/"ink"), one undo history for all drawing (200 steps), and the export of
// board pages as a PNG or a PDF. Main thread only. The save dialog and the toast belong to the
// UI, which sets the hooks; the dialog answers asynchronously.
#include <QByteArray>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

using json = nlohmann::json;

namespace Ink {
struct Tool {
  const char *id, *icon, *label;
};
const std::vector<Tool>& tools();
const std::vector<std::pair<std::string, std::string>>& colors();       // colour, name
const std::vector<std::pair<std::string, std::string>>& backgrounds();  // kind, label
double width(const std::string& tool, int step);

json prefs();
void setPref(const json& changes);

void push(std::function<void()> step);
void undo();
size_t historySize();

// The suggested file name: runs of \ / : * ? " < > | become one space, trimmed, at most 80
// characters; "Whiteboard" when nothing is left.
std::string fileName(const std::string& name);
// Writes the pages: the first as PNG, or all into a PDF of 960 x 540 pt pages, each fitted and
// centred. The error's text on failure.
std::optional<std::string> write(const std::vector<QByteArray>& pages, bool pdf, const std::string& path);
// A board page rendered at 1920 x 1080 as PNG; nothing when it cannot be drawn.
std::optional<QByteArray> renderPage(const json& board, int page);

struct Hooks {
  // Opens the save dialog (suggested name, pdf flag) and later calls back with the chosen path
  // or nothing when cancelled.
  std::function<void(const std::string& name, bool pdf, std::function<void(std::optional<std::string>)>)> save;
  std::function<void(const std::string& text)> toast;
};
Hooks& hooks();
void exportPages(const std::string& name, const std::vector<QByteArray>& pages, bool pdf);
void exportPage(const json& board);
void exportPDF(const json& board);
}  // namespace Ink
