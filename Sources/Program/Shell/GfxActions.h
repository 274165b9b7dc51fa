#pragma once
// The on-air graphics behind the studio's named actions: "lower" and "gfx:lower" toggle the lower
// third, "gfx:banner", "gfx:marquee" and "gfx:logo" the banner, ticker and logo (each refusing
// with a toast while it has nothing to show), and "template:1" to "template:9" put a saved
// lower-third template on air or take it off. Each is registered only when no handler exists yet.
namespace GfxActions {
void install();
}  // namespace GfxActions
