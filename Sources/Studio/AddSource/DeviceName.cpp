#include "Studio/AddSource/DeviceName.h"

#include <QRegularExpression>
#include <set>

#include "Platform/Dispatch/Clock.h"
#include "Studio/AddSource/AddSource.h"

namespace {
struct Cached {
  double at = 0;
  std::optional<std::string> model;
};
std::optional<Cached>& cached() {
  static std::optional<Cached> c;
  return c;
}
}  // namespace

namespace DeviceName {
std::optional<int> usbVendor(const std::string& model) {
  // The capture layer writes the USB ids from sysfs as decimal numbers.
  static const QRegularExpression re("VendorID_(\\d{1,5})(?!\\d)");
  auto m = re.match(QString::fromStdString(model));
  if (!m.hasMatch()) return std::nullopt;
  bool ok = false;
  int v = m.captured(1).toInt(&ok);
  return ok && v <= 0xFFFF ? std::optional(v) : std::nullopt;
}

std::string nice(const CaptureDevice& device) {
  bool maker = usbVendor(device.model) == makerVendor;
  QString name = QString::fromStdString(device.name);
  static const QRegularExpression ids("\\s*\\([0-9a-fA-F]{4}:[0-9a-fA-F]{4}\\)$");
  QString trimmed = name;
  trimmed.remove(ids);
  static const QRegularExpression generic("^blackmagic( design)?( video)?$", QRegularExpression::CaseInsensitiveOption);
  if (!generic.match(trimmed).hasMatch()) return trimmed.toStdString();
  if (maker || trimmed != name) return "Blackmagic Camera";
  if (auto model = deckLinkModel()) return *model;
  return trimmed.toStdString();
}

std::optional<std::string> repaired(const std::string& name, const std::string& model) {
  if (usbVendor(model) != makerVendor) return std::nullopt;
  static const QRegularExpression named("^(UltraStudio|DeckLink|Intensity)");
  if (named.match(QString::fromStdString(name)).hasMatch()) return std::nullopt;
  return "Blackmagic Camera";
}

std::optional<std::string> deckLinkModel() {
  double now = Clock::shared().now();
  if (cached() && now - cached()->at < 60) return cached()->model;
  std::set<std::string> names;
  if (auto& list = AddSource::seams().deckLinkDevices)
    for (const auto& n : list())
      if (!n.empty()) names.insert(n);
  std::optional<std::string> model = names.size() == 1 ? std::optional(*names.begin()) : std::nullopt;
  cached() = Cached{now, model};
  return model;
}

void forget() { cached().reset(); }
}  // namespace DeviceName
