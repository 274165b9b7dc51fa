#pragma once
// The one logging sink of the program: whole lines on standard output, each starting with a
// lower-case component word and a colon ("settings: saved"). Lines are written under a lock
// so threads never interleave, and flushed at the line end.
#include <functional>
#include <string>
#include <string_view>

namespace Log {
// Writes one line (a line feed is added).
void line(std::string_view text);

// Lines the design sends to the system log go through the same sink.
inline void system(std::string_view text) { line(text); }

// Tests collect lines instead of (and besides) printing them. Returns a token for `stopCapture`.
using Sink = std::function<void(const std::string&)>;
int capture(Sink sink);
void stopCapture(int token);

// Standard output line-buffered; called first thing in main.
void lineBuffered();
}  // namespace Log
