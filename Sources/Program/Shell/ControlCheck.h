#pragma once
// --control-check [secs] (test runs): after secs (3), one line per clickable control of every
// shown window (the studio window with its cards, open sheets, popovers and menus), as
// "control: <path> — handler | disabled | hidden | enabled without a handler", then a count line.
// --control-check-plant (test runs) first adds a button bound to an empty hook and then forced
// enabled, so a check can show that it catches one.
namespace ControlCheck {
void install();
}  // namespace ControlCheck
