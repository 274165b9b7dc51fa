#pragma once
// The device inputs of the streamer capture: cameras ("camera", sharing the device's capture
// with the show's camera sources) and NDI senders ("ndi", whose sound goes into the capture's
// feed). Installed once at start-up.
namespace CaptureInputs {
void install();
}
