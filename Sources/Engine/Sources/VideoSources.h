#pragma once
// Start-up of the picture kinds built here: video files, pictures and the test pattern join
// the engine's picture registry; live sources learn how to wake the engine; the frame
// statistics learn the engine's frame count; the media gate fills the engine's slots.
namespace VideoSources {
void install();
}
