#pragma once
// The command-line tools of the program, checked in order before anything else starts: the
// first that applies prints its result and gives the exit status. A secret switch given
// wrongly ends the start at once with status 2.
#include <optional>
#include <string>
#include <vector>

namespace CommandLineTools {
// The decode benchmark makes its own application object from the command line.
std::optional<int> run(const std::vector<std::string>& args, int& argc, char** argv);
}
