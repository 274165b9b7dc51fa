#pragma once
// Media files made by the tests themselves with the ffmpeg program, once per test run.
#include <string>

#include "Platform/Frames/CpuFrame.h"

namespace MediaFixtures {
// 62 s, 64x36, 30 frames/s, key frame every 30: frame N carries N in its colour (see `index`);
// the sound is silent for 1 s, then a 440 Hz tone.
const std::string& counted();
// 1 s, stored 64x18 with its left half red and its right half blue, turned a quarter by its
// display matrix.
const std::string& rotated();
// 3 s of picture with only 1 s of sound.
const std::string& shortSound();
// A text file named like a video.
const std::string& broken();

// The frame number coded in the colour of a `counted` frame (read at its centre); -1 when the
// colour does not decode.
int index(const CpuFrame& frame);
// Colour at a point of a BGRA or YUV frame, as 8-bit RGB.
struct Rgb {
  int r, g, b;
};
Rgb at(const CpuFrame& frame, int x, int y);
}  // namespace MediaFixtures
