#pragma once
// What a media file holds, read once when it is opened.
#include <string>

struct MediaInfo {
  double duration = 0;      // seconds; 0 when unknown
  bool hasVideo = false;
  bool hasSound = false;
  double soundEnd = 0;      // where the sound track ends (it may end before the picture); 0: unknown
  int codedWidth = 0;       // as stored
  int codedHeight = 0;
  double sarX = 1, sarY = 1;  // sample (pixel) aspect ratio, 1:1 when unknown
  int rotation = 0;         // clockwise degrees that make the picture upright: 0, 90, 180, 270
  int width = 0;            // shown size: square pixels, upright
  int height = 0;
  double fps = 0;           // nominal frame rate; 0 when unknown
  bool hardware = false;    // decoded on the GPU (VAAPI)
};
