#include "Engine/Sources/CameraMatch.h"

#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <cstdio>

namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool flag(const json& raw, const char* key) {
  auto it = raw.find(key);
  return it != raw.end() && it->is_boolean() && it->get<bool>();
}

std::string hex4(long v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04lx", v & 0xffff);
  return b;
}
}  // namespace

namespace CameraMatch {

bool ownVirtual(const std::string& name) {
  static const QRegularExpression re("^Varnlight Virtual (Camera|Mic)", QRegularExpression::CaseInsensitiveOption);
  return re.match(QString::fromStdString(name)).hasMatch() || name.find("Varnlight") != std::string::npos;
}

std::vector<CaptureDevice> cameras(const std::vector<CaptureDevice>& devices) {
  std::vector<CaptureDevice> out;
  for (const auto& d : devices)
    if (!ownVirtual(d.name)) out.push_back(d);
  return out;
}

bool isPhone(const Source& record) { return record.type == "camera" && flag(record.raw, "phone"); }

std::optional<CaptureDevice> match(const Source& record, const std::vector<CaptureDevice>& devices) {
  if (isPhone(record)) return std::nullopt;  // no muxed devices here: the "missing-" path
  const auto list = cameras(devices);
  if (auto id = record.raw.find("nativeId"); id != record.raw.end() && id->is_string())
    for (const auto& d : list)
      if (d.uniqueId == id->get<std::string>()) return d;

  static const QRegularExpression suffix(" \\(([0-9a-fA-F]{4}):([0-9a-fA-F]{4})\\)$");
  const QString name = QString::fromStdString(record.name);
  std::string base = record.name, pair;
  if (auto m = suffix.match(name); m.hasMatch()) {
    base = name.left(m.capturedStart()).toStdString();
    pair = lower(m.captured(1).toStdString() + ":" + m.captured(2).toStdString());
  }
  for (const auto& d : list)
    if (d.name == record.name || d.name == base) return d;
  if (!pair.empty()) {
    long vendor = std::strtol(pair.substr(0, 4).c_str(), nullptr, 16), product = std::strtol(pair.substr(5).c_str(), nullptr, 16);
    const std::string decV = "vendorid_" + std::to_string(vendor), decP = "productid_" + std::to_string(product);
    const std::string hexV = "vendorid_0x" + hex4(vendor), hexP = "productid_0x" + hex4(product);
    for (const auto& d : list) {
      std::string model = lower(d.model);
      bool dec = model.find(decV) != std::string::npos && model.find(decP) != std::string::npos;
      bool hex = model.find(hexV) != std::string::npos && model.find(hexP) != std::string::npos;
      if (dec || hex) return d;
    }
  }
  if (!base.empty())
    for (const auto& d : list)
      if (d.name.rfind(base, 0) == 0) return d;
  if (flag(record.raw, "main")) return stand(list);
  return std::nullopt;
}

std::optional<CaptureDevice> stand(const std::vector<CaptureDevice>& devices) {
  const auto list = cameras(devices);
  for (const auto& d : list)
    if (d.builtIn) return d;
  if (list.empty()) return std::nullopt;
  return list.front();
}

std::optional<CaptureDevice> byId(const std::string& uniqueId, const std::vector<CaptureDevice>& devices) {
  for (const auto& d : cameras(devices))
    if (d.uniqueId == uniqueId) return d;
  return std::nullopt;
}

std::string desc(int width, int height, double frameSeconds) {
  std::string s = std::to_string(width) + "\u00d7" + std::to_string(height);
  if (frameSeconds > 0 && std::isfinite(frameSeconds)) {
    char b[32];
    std::snprintf(b, sizeof b, " @ %.2f fps", 1 / frameSeconds);
    s += b;
  }
  return s;
}

}  // namespace CameraMatch
