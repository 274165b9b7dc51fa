#pragma once
// Opening a named sheet, panel or dialog from the command line (--sheet <name>), so a test run
// can take its picture. The names are fixed and kept in one order; each owner registers the
// opener of its rows when it lands. A row marked Streamer first switches the main window to the
// Streamer view. A name without an opener is unknown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace SheetTour {
// An opener gets the argument after the name (none when missing or a switch) and says whether
// its sheet opened.
using Opener = std::function<bool(const std::optional<std::string>& extra)>;
struct Row {
  std::string name;
  bool streamer = false;
  Opener open;
};
// Every row, in order.
std::vector<Row>& rows();
// Gives a row its opener; a name not in the table is added at its end.
void add(const std::string& name, Opener open, bool streamer = false);
// Switches the main window to the Streamer view; empty until that view is there.
std::function<void()>& showStreamer();
// Runs the first row named exactly `name` and returns "sheet: <name>" ("--sheet: <name> did not
// open" when its opener could not open it), or returns "--sheet: unknown <name>" and opens nothing.
std::string open(const std::string& name, const std::optional<std::string>& extra = std::nullopt);
// The argument after the name in the launch arguments: none when missing or a switch.
std::optional<std::string> extraArgument(const std::vector<std::string>& args);
}  // namespace SheetTour
