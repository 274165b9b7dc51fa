#include "Studio/Sheets/PictureRes.h"

#include "Engine/Sources/CameraResolution.h"

namespace PictureRes {
namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
bool isKeep(const json& stored) { return stored.is_string() && stored.get<std::string>() == "keep"; }
}  // namespace

Menu menu(const json& stored, const std::optional<std::vector<vl_capture_format>>& formats) {
  Menu m;
  auto chosen = CameraResolution::init(stored);
  m.options.push_back({"auto", "Automatic (720p or lower → 1080p)"});
  m.options.push_back({"keep", "Keep the camera's own format"});
  bool unknown = !chosen && !CameraResolution::isAuto(stored) && !isKeep(stored);
  if (unknown) {
    m.options.push_back({"", "Saved here: " + q(CameraResolution::key(stored)) + " (not known to this version)"});
    m.disabled.insert("");
  }
  for (const auto& group : CameraResolution::groups()) {
    m.options.push_back({"-", ""});
    for (const auto& size : group) {
      m.options.push_back({q(size.id), q(size.label)});
      if (!formats || !size.pick(*formats)) m.disabled.insert(q(size.id));
    }
  }
  m.options.push_back({"-", ""});
  bool custom = chosen && chosen->id == "custom";
  m.options.push_back({"custom", custom ? QString("Custom… (%1×%2)").arg(chosen->w).arg(chosen->h) : QString("Custom…")});
  m.selected = chosen ? q(chosen->id) : isKeep(stored) ? "keep" : unknown ? "" : "auto";
  return m;
}

bool customShown(const json& stored, bool customOpen) {
  auto chosen = CameraResolution::init(stored);
  return customOpen || (chosen && chosen->id == "custom");
}

std::pair<int, int> customStart(const json& stored) {
  auto chosen = CameraResolution::init(stored);
  if (chosen && chosen->id == "custom") return {chosen->w, chosen->h};
  return {1920, 1080};
}

std::optional<Note> note(const json& stored, const std::optional<std::vector<vl_capture_format>>& formats,
                         const std::optional<vl_capture_format>& own, const Shared& shared) {
  if (formats && shared.busy) return Note{"In use by another app — keeping its format", Tone::warn};
  if (shared.other && !shared.otherLabel.empty())
    return Note{"“" + q(*shared.other) + "” uses this camera too and decides its size: " + q(shared.otherLabel) + ", the largest asked.",
                Tone::warn};
  if (!formats) return Note{"The camera is not connected: its sizes show when it is.", Tone::muted};
  auto chosen = CameraResolution::init(stored);
  if (chosen && !chosen->pick(*formats))
    return Note{"This camera has no format for " + q(chosen->label) + " — keeping its own", Tone::warn};
  if (shared.asks >= 2)
    return Note{QString::number(shared.asks) + " sources use this camera: this one decides its size, the largest asked.", Tone::muted};
  if (chosen) return Note{"Sizes this camera can't give are greyed out. Other shapes are cropped from the middle of its picture.", Tone::muted};
  if (CameraResolution::isAuto(stored) && own) {
    if (CameraResolution::autoChoice(*own, *formats)) {
      return Note{"This camera gives 720p or lower, so it opens at 1080p. Pick Keep to leave it as it is.", Tone::muted};
    }
    if (own->height >= 721) return Note{"This camera gives more than 720p, so it stays as it is.", Tone::muted};
    return Note{"This camera has no 1080p format, so it stays as it is.", Tone::muted};
  }
  if (CameraResolution::isAuto(stored)) return std::nullopt;
  return Note{"The camera stays as it is, so another app using it is never disturbed.", Tone::muted};
}

std::optional<int> digits(const QString& typed) {
  QString kept;
  for (QChar c : typed)
    if (c.isDigit() && c.unicode() < 128) kept += c;
  if (kept.isEmpty() || kept.size() > 6) return std::nullopt;
  return kept.toInt();
}
}  // namespace PictureRes
