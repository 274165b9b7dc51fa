#pragma once
// Start-up of the picture kinds built here: video files, pictures, the test pattern and NDI
// receivers join the engine's picture registry; live sources learn how to wake the engine;
// the frame statistics learn the engine's frame count; the media gate fills the engine's
// slots; the NDI finder follows the extra addresses of the settings.
namespace VideoSources {
void install();
}
