#pragma once
// The output's scripted self-checks, each switched on by a launch switch ("--record",
// "--rtmp-test" with "--rtmp-key -" for a key on standard input, "--output-secs", "--bitrate-at", "--keychain-test", "--history-test",
// "--json-nan-test", "--output-state"). Steps run on the main queue at fixed delays from
// `install`; each prints "name: key=value…" lines. When several tests set a time to quit, the
// run ends at the latest of them, so no test is cut short by another.
#include <optional>
#include <string>
#include <vector>

namespace OutputSelfTest {
// Reads the switches and schedules the steps; does nothing without them. Main thread, once.
void install();
// The quit time of a set of tests (the latest), or nothing when none asked to quit.
std::optional<double> quitTime(const std::vector<double>& times);
}  // namespace OutputSelfTest
