#pragma once
// Joins the production engine, the mixer and the output at start-up: the engine's audio and
// output slots, and the mixer's host. Runs before the engine is made, so its first load already
// reaches the mixer.
namespace AudioLinks {
void install();
}  // namespace AudioLinks
