#include "Studio/Toolbar/ToolCatalog.h"

#include "Model/AppSettings.h"

namespace ToolCatalog {
const std::vector<Tool>& tools() {
  static const std::vector<Tool> list{
      {"Record", "record", false},    {"Replay", "refresh", false}, {"Highlights", "flag", false},
      {"Meetings", "video", true},    {"Music", "music", true},     {"Mixer", "sliders", false},
      {"Captions", "cc", false},      {"Scripture", "book", true},  {"Cards", "heart", false},
      {"Prompter", "type", false},
  };
  return list;
}

std::map<QString, Handler>& handlers() {
  static std::map<QString, Handler> table;
  return table;
}

const std::map<QString, std::string>& actionIds() {
  static const std::map<QString, std::string> ids{{"Replay", "replay"}, {"Highlights", "mark"}, {"Scripture", "scripture"}};
  return ids;
}

std::function<void()>& openScripts() {
  static std::function<void()> open;
  return open;
}

std::optional<Menu> menu(const QString& name) {
  if (name == "Prompter")
    return Menu{{}, std::make_pair(QString("Scripts sheet"), std::function<void()>([] {
                                     if (openScripts()) openScripts()();
                                   }))};
  return std::nullopt;
}

std::vector<std::pair<QString, QString>> tips() {
  return {
      {"Replay", withKey("Replay the last moments on Program (right-click for length and speed)", "replay")},
      {"Highlights", "Mark great moments while recording, then make short clips"},
      {"Meetings", "Send your program to Zoom, Teams and Meet (virtual camera and mic)"},
      {"Music", "Add background music"},
      {"Mixer", withKey("Show or hide the audio mixer", "mixer", QString("A"))},
      {"Captions", "Live captions, written on this computer"},
      {"Scripture", "A Bible verse over Program: type a reference"},
      {"Cards", "Giving, prayer and welcome cards with a QR code, over Program"},
      {"Prompter", "Teleprompter: your script near the camera (only you see it). Right-click for scripts."},
  };
}

QString withCombo(const QString& text, QString combo, const std::optional<QString>& fallback) {
  if (combo.isEmpty()) {
    if (!fallback) return text;
    combo = *fallback;
  }
  combo.replace("Command+", "Ctrl+");
  return text + " · " + combo;
}

QString withKey(const QString& text, const std::string& actionId, const std::optional<QString>& fallback) {
  json keys = AppSettings::shared().value({"keys"});
  QString combo;
  if (keys.is_object() && keys.contains(actionId)) {
    const json& k = keys[actionId];
    if (k.is_string()) combo = QString::fromStdString(k.get<std::string>());
    else if (k.is_object() && k.contains("combo") && k["combo"].is_string()) combo = QString::fromStdString(k["combo"].get<std::string>());
  }
  return withCombo(text, combo, fallback);
}
}  // namespace ToolCatalog
