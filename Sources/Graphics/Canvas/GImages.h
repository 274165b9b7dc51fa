#pragma once
// Pictures for graphics, decoded at the size they are drawn and cached. A missing picture is
// loaded once in the background on "gfx.images" however often it is asked for meanwhile.
// Any thread may ask; loads finish on the main thread. The cache is bounded by bytes and drops
// the least recently used pictures; a failed load is tried again after 5 s or once the file
// changes.
#include <QImage>
#include <functional>
#include <optional>
#include <string>

namespace GImages {
// The cached picture for (path, maxSide), or none while it is not there; then a load starts
// unless one runs. `onReady` runs on the main thread when that load ends (also on failure).
std::optional<QImage> get(const std::string& path, double maxSide, std::function<void()> onReady = {});
// Reads and decodes one picture now: upright, its longest side at most maxSide (decoded at
// that size), premultiplied ARGB32. None when unreadable.
std::optional<QImage> load(const std::string& path, double maxSide);

// The cache's bound and contents, and test hooks.
void setByteLimit(size_t bytes);
size_t bytes();
size_t count();
// Waits for queued loads (not their main-thread completions); true when drained.
bool drain(double seconds);
void clear();
constexpr double kRetrySeconds = 5;
}  // namespace GImages
