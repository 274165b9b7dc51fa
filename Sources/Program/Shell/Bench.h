#pragma once
// The decode benchmark (--bench [seconds] <files…>): one looping video per file in a grid of two
// scenes on a private engine, ticked 60 times a second and taken every 3 s, with the process's
// CPU load and the composite rate every 2 s and a summary at the end. Runs its own event loop
// and gives the exit status: 0 after the run, 1 without an engine.
#include <string>
#include <vector>

namespace Bench {
int run(double seconds, const std::vector<std::string>& files);
}
