// Audio follows video: the production engine hands over, from its frame tick, how much of each
// source is on program and which sources are on preview; each channel's follow gain, on-air flag
// and preview-mix flag come from them. Cores are written only on real changes, so a steady
// picture costs the render thread nothing.
#include <algorithm>
#include <cmath>

#include "Audio/AudioEngine.h"

void AudioEngine::followVideo(const std::map<std::string, float>& levels, const std::set<std::string>& preview) {
  bool onAirChanged = false;
  for (auto* list : {&channels, &hiddenChannels})
    for (auto& c : *list) {
      auto afvIt = c->fx.find("afv");
      std::string afv = afvIt != c->fx.end() && afvIt->is_string() ? afvIt->get<std::string>() : "";
      float level = 1;
      if (!afv.empty()) {
        auto it = levels.find(afv);
        level = it == levels.end() || !std::isfinite(it->second) ? 0.0f : std::clamp(it->second, 0.0f, 1.0f);
      }
      bool on = afv.empty() || level > 0.001f;
      if (!c->afvOn || *c->afvOn != on) {
        c->afvOn = on;
        onAirChanged = true;
      }
      // Small steps are dropped; reaching or leaving silence always passes.
      if (c->afvG < 0 || std::fabs(level - c->afvG) > 0.004f || ((c->afvG == 0) != (level == 0))) {
        c->afvG = level;
        c->core->afvT.store(level, std::memory_order_relaxed);
      }
      bool inPreview = false;
      if (monitor.pvw && !c->hidden && Dictionary::str(c->fx, "route") != "monitor")
        inPreview = afv.empty() || preview.count(afv) > 0;
      if (c->pvwOn != inPreview) {
        c->pvwOn = inPreview;
        c->core->pvwT.store(inPreview ? 1.0f : 0.0f, std::memory_order_relaxed);
      }
    }
  if (!onAirChanged || followNotifyPending_) return;
  // One notification after the current tick; the engine may be gone by then (tests).
  followNotifyPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  Dispatch::main([this, alive] {
    if (alive.expired()) return;
    followNotifyPending_ = false;
    notify();
  });
}
