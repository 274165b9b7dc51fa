#pragma once
// Connects the output side to the rest at launch: the output's named actions, multitrack
// recording, the bitrate autopilot, the external monitors and SDI outputs of a test run, and the
// output self-test switches with their quit time.
namespace OutputHooks {
// Main thread, once, after the output and the engine exist.
void install();
}  // namespace OutputHooks
