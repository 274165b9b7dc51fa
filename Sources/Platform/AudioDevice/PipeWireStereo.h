#pragma once
// The one sound format this program's PipeWire streams ask for: 48 kHz planar float stereo,
// front left and right. For files built with the PipeWire headers only.
#include <spa/param/audio/format-utils.h>

inline const spa_pod* pipeWireStereo(spa_pod_builder& builder) {
  spa_audio_info_raw info{};
  info.format = SPA_AUDIO_FORMAT_F32P;
  info.rate = 48000;
  info.channels = 2;
  info.position[0] = SPA_AUDIO_CHANNEL_FL;
  info.position[1] = SPA_AUDIO_CHANNEL_FR;
  return spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info);
}
