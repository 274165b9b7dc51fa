#pragma once
// The output's scripted self-checks, each switched on by a launch switch ("--record",
// "--rtmp-test" with "--rtmp-key -" for a key on standard input, "--output-secs", "--bitrate-at", "--keychain-test", "--history-test",
// "--json-nan-test", "--output-state", "--stream-mute", "--autopilot-test", "--ndi-out", and in RecordSelfTest.cpp "--iso-test", "--multitrack-test"). Steps run on the main queue at fixed delays from
// `install`; each prints "name: key=value…" lines. When several tests set a time to quit, the
// run ends at the latest of them, so no test is cut short by another.
#include <optional>
#include <string>
#include <vector>

namespace OutputSelfTest {
// Reads the switches and schedules the steps; does nothing without them. Main thread, once.
void install();
// The n-th value after a switch (1 = the first), and that value as a number within [lo, hi].
std::optional<std::string> arg(const std::string& name, int n);
std::optional<double> num(const std::string& name, int n, double lo, double hi);
// The recording checks: each schedules its steps and adds its quit time when switched on.
void isoTest(std::vector<double>& quits);
void multitrackTest(std::vector<double>& quits);
// "--ndi-out" (Ndi/NDIOutSelfTest.cpp): leaves the run open.
void ndiOutTest();
// A list printed as ["a", "b"], with backslash escapes inside the quotes.
std::string listText(const std::vector<std::string>& items);
// The quit time of a set of tests (the latest), or nothing when none asked to quit.
std::optional<double> quitTime(const std::vector<double>& times);
}  // namespace OutputSelfTest
