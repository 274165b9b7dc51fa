#pragma once
// Finding the ffmpeg program and asking what a given build can do. Every relay, Matroska
// recording and ingest is an ffmpeg child; the program is never linked.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace FFmpeg {
// Where an ffmpeg may live, in order of preference: $VARNLIGHT_FFMPEG (when set, even empty),
// a copy next to our own program, ~/.local/bin, /usr/local/bin, /usr/bin. PATH is not searched,
// so the program that runs is always one of these.
std::vector<std::string> candidates();
std::vector<std::string> candidatesFor(const std::optional<std::string>& env, const std::string& appDir,
                                       const std::string& home);
// The first executable candidate (decided once per run).
std::optional<std::string> path();
// The program for one output address: for srt:// the first executable candidate that lists
// the "srt" protocol, else `path()`.
std::optional<std::string> pathFor(const std::string& target);
std::optional<std::string> pathFor(const std::string& target, const std::vector<std::string>& candidates,
                                   const std::function<bool(const std::string&, const std::string&)>& has,
                                   const std::optional<std::string>& general);
// Whether the program lists the protocol. Probed once per program and run; a probe that does
// not finish within `timeout` seconds is killed and counts as listing nothing.
bool hasProtocol(const std::string& program, const std::string& protocol, double timeout = 5.0);
// The words of "ffmpeg -hide_banner -protocols" (empty on failure or time-out). Not cached.
std::set<std::string> probeProtocols(const std::string& program, double timeout);
bool executable(const std::string& file);
}  // namespace FFmpeg
