#pragma once
// What the detached mixer and scenes windows share: their frames and open flags remembered under
// "ui" › "studioLayout", the placement of a new window (where it was, when that is still on a
// screen; else centred near the bottom of the main window's screen), the tracking of moves and
// resizes, the mixer window reopened at start-up, and the self-test switches of this area.
#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class QWidget;

namespace PopOutLayout {
// The value under "ui" › "studioLayout" › key, or null.
nlohmann::json get(const std::string& key);
void set(const std::string& key, const nlohmann::json& value);

// A frame as text, "{{x, y}, {w, h}}" in screen coordinates, and back: none for text that does
// not read as four finite numbers or has a negative size.
std::string frameText(const QRect& frame);
std::optional<QRect> parseFrame(const std::string& text);
// The remembered frame when it is usable: at least `minimum`, with its top 30 points (its title
// bar) on one of `screens` (`whole`: lying entirely on one, as test runs ask).
std::optional<QRect> usable(const std::optional<QRect>& frame, QSize minimum, const std::vector<QRect>& screens, bool whole);

// Gives a new window its frame: the remembered one under `key` when usable, else `size` centred
// on `near`'s screen with its bottom 40 points above the screen's bottom.
void place(QWidget* window, const std::string& key, QWidget* near, QSize size);
// Remembers the window's frame under `key` 0.5 s after it last moved or resized while shown.
void track(QWidget* window, const std::string& key);
// Stores the window's frame under `key` now.
void remember(QWidget* window, const std::string& key);

// Reopens the mixer window when it was open at the end of the last run (test runs: only with
// --popout-restore), then arms the test switches; 0.4 s after the studio view is made.
void restoreSoon();
}  // namespace PopOutLayout
