#include "Engine/Sources/CameraResolution.h"

#include <cmath>

namespace {
bool usable(const vl_capture_format& f) { return !f.compressed && f.max_fps >= 29; }
int64_t pixels(const vl_capture_format& f) { return static_cast<int64_t>(f.width) * f.height; }
}  // namespace

const std::vector<std::vector<CameraResolution>>& CameraResolution::groups() {
  static const std::vector<std::vector<CameraResolution>> all = {
      {{"360p", "360p (640\u00d7360)", 640, 360},
       {"480p", "480p (854\u00d7480)", 854, 480},
       {"720p", "720p (1280\u00d7720)", 1280, 720},
       {"1080p", "1080p (1920\u00d71080)", 1920, 1080},
       {"uhd", "UHD (3840\u00d72160)", 3840, 2160}},
      {{"vga", "VGA 4:3 (640\u00d7480)", 640, 480},
       {"ntsc", "NTSC 3:2 (720\u00d7480)", 720, 480},
       {"pal", "PAL 5:4 (720\u00d7576)", 720, 576},
       {"palwide", "PAL Anamorphic (1024\u00d7576)", 1024, 576}},
      {{"vertical", "Vertical 9:16", 0, 0}},
  };
  return all;
}

std::optional<CameraResolution> CameraResolution::init(const json& stored) {
  if (stored.is_string()) {
    for (const auto& g : groups())
      for (const auto& r : g)
        if (r.id == stored.get<std::string>()) return r;
    return std::nullopt;
  }
  if (stored.is_object()) {
    auto w = stored.find("w"), h = stored.find("h");
    if (w == stored.end() || h == stored.end() || !w->is_number() || !h->is_number()) return std::nullopt;
    double wd = w->get<double>(), hd = h->get<double>();
    if (!std::isfinite(wd) || !std::isfinite(hd) || std::abs(wd) > 1e6 || std::abs(hd) > 1e6) return std::nullopt;
    return custom(static_cast<int>(wd), static_cast<int>(hd));
  }
  return std::nullopt;
}

std::optional<CameraResolution> CameraResolution::custom(int w, int h) {
  w -= w % 2, h -= h % 2;
  if (w < 32 || w > 8192 || h < 32 || h > 8192) return std::nullopt;
  std::string size = std::to_string(w) + "\u00d7" + std::to_string(h);
  return CameraResolution{"custom", "Custom (" + size + ")", w, h};
}

bool CameraResolution::isAuto(const json& stored) { return stored.is_null() || (stored.is_string() && stored.get<std::string>() == "auto"); }

std::string CameraResolution::key(const json& stored) {
  if (stored.is_null()) return "auto";
  if (stored.is_string()) return stored.get<std::string>();
  return json::array({stored}).dump();  // nlohmann objects keep their keys sorted
}

int CameraResolution::largest(const std::vector<json>& asks, bool autoRaises) {
  int best = -1;
  int64_t most = -1;
  for (int i = 0; i < static_cast<int>(asks.size()); ++i) {
    const json& a = asks[static_cast<size_t>(i)];
    int64_t count;
    if (auto r = init(a)) count = r->id == "vertical" ? 1920 * 1080 : static_cast<int64_t>(r->w) * r->h;
    else if (isAuto(a) && autoRaises) count = 1920 * 1080;
    else continue;
    if (count > most) most = count, best = i;
  }
  return best;
}

json CameraResolution::toJSON() const { return id == "custom" ? json{{"w", w}, {"h", h}} : json(id); }

std::optional<CameraResolution::Pick> CameraResolution::pick(const std::vector<vl_capture_format>& formats) const {
  std::vector<vl_capture_format> ok;
  for (const auto& f : formats)
    if (usable(f)) ok.push_back(f);
  if (id == "vertical") {
    const vl_capture_format* chosen = nullptr;
    for (const auto& f : ok)  // the smallest 16:9 format of 1080 lines or more
      if (f.width * 9 == f.height * 16 && f.height >= 1080 && (!chosen || pixels(f) < pixels(*chosen))) chosen = &f;
    if (!chosen)
      for (const auto& f : ok)  // else the largest 16:9 one
        if (f.width * 9 == f.height * 16 && (!chosen || pixels(f) > pixels(*chosen))) chosen = &f;
    if (!chosen) return std::nullopt;
    int w = chosen->height * 9 / 16;
    return Pick{*chosen, w - w % 2, chosen->height};
  }
  const vl_capture_format* chosen = nullptr;
  bool shaped = false;
  for (const auto& f : ok) {
    if (f.width < w || f.height < h) continue;
    bool shape = static_cast<int64_t>(f.width) * h == static_cast<int64_t>(f.height) * w;
    if (!chosen || pixels(f) < pixels(*chosen) || (pixels(f) == pixels(*chosen) && shape && !shaped)) chosen = &f, shaped = shape;
  }
  if (!chosen) return std::nullopt;
  return Pick{*chosen, w, h};
}

std::optional<vl_capture_format> CameraResolution::autoChoice(const vl_capture_format& own, const std::vector<vl_capture_format>& formats) {
  if (own.height > 720) return std::nullopt;
  const vl_capture_format* chosen = nullptr;
  for (const auto& f : formats)  // the own pixel format first, then the others, in list order
    if (f.width == 1920 && f.height == 1080 && usable(f) && (!chosen || (f.fourcc == own.fourcc && chosen->fourcc != own.fourcc))) chosen = &f;
  if (!chosen) return std::nullopt;
  return *chosen;
}
