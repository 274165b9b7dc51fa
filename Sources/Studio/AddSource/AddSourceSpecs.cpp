#include "Studio/AddSource/AddSourceSpecs.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "Helpers/Text.h"
#include "Model/AudioFile.h"
#include "Studio/AddSource/DeviceName.h"

namespace AddSourceSpecs {
Website website(const std::string& typed) {
  QString text = QString::fromStdString(typed).trimmed();
  if (text.isEmpty()) return {std::nullopt, ""};
  if (!text.contains("://")) text = "https://" + text;
  QUrl url(text, QUrl::StrictMode);
  // Only pages on the web: a file, a script or another scheme is not a website source.
  QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return {std::nullopt, "That is not a web address"};
  std::string host = url.host().toStdString();
  for (size_t at; (at = host.find("www.")) != std::string::npos;) host.erase(at, 4);
  json spec{{"type", "website"}, {"name", Text::cut(host, 40)}, {"url", text.toStdString()}, {"zoom", 1}};
  return {spec, ""};
}

bool audioFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return AudioFile::exts().count(ext) > 0;
}

json file(const std::string& path, const std::string& kind, const std::string& folder) {
  std::string stem = std::filesystem::path(path).stem().string();
  json spec{{"type", kind == "video" ? "video" : kind}, {"name", Text::cut(stem, 48)}, {"path", path}};
  if (kind == "video") spec["mode"] = audioFile(path) ? "take" : "loop";
  if (!folder.empty()) spec["folder"] = folder;
  return spec;
}

json testPattern(const Studio& studio, int hue) {
  long n = std::count_if(studio.sources.begin(), studio.sources.end(), [](const Source& s) { return s.type == "test"; });
  return {{"type", "test"}, {"name", "Test " + std::to_string(n + 1)}, {"hue", hue}};
}

json shot(const Studio& studio, const Source& camera) {
  long k = std::count_if(studio.sources.begin(), studio.sources.end(),
                         [&](const Source& s) { return s.type == "shot" && s.raw.value("of", json()) == json(camera.id); });
  return {{"type", "shot"}, {"of", camera.id}, {"name", camera.name + " · shot " + std::to_string(k + 1)},
          {"frame", {{"x", 0.25}, {"y", 0.2}, {"w", 0.5}, {"h", 0.5}}}};
}

std::vector<Camera> cameras(const std::vector<CaptureDevice>& devices, const Studio& studio) {
  static const QRegularExpression own("^Varnlight Virtual (Camera|Mic)", QRegularExpression::CaseInsensitiveOption);
  std::vector<Camera> out;
  for (const auto& d : devices) {
    QString name = QString::fromStdString(d.name);
    if (own.match(name).hasMatch() || name.contains("Varnlight")) continue;
    Camera c{d, DeviceName::nice(d), 0, json()};
    for (const auto& s : studio.sources) {
      if (s.type != "camera") continue;
      bool uses = s.raw.value("nativeId", json()) == json(d.uniqueId) || s.raw.value("deviceId", json()) == json(d.uniqueId) ||
                  s.name == d.name || s.name == c.niceName;
      c.used += uses ? 1 : 0;
    }
    std::string sourceName = c.used >= 1 ? c.niceName + " " + std::to_string(c.used + 1) : c.niceName;
    c.spec = {{"type", "camera"}, {"nativeId", d.uniqueId}, {"deviceId", d.uniqueId}, {"name", sourceName}, {"studioOnly", true}};
    out.push_back(c);
  }
  return out;
}

const std::vector<Overlay>& overlays() {
  static const std::vector<Overlay> list{
      {"scripture", "Scripture", "book", "A Bible verse or passage, from a reference"},
      {"card", "Card", "heart", "Giving, prayer, welcome: a title, a QR code and a link"},
      {"clock", "Clock", "clock", "Time of day, count down or count up"},
      {"carousel", "Image Carousel", "image", "Pictures that change by themselves"},
      {"qr", "QR Code", "grid", "A link people can scan"},
      {"scoreboard", "Scoreboard", "highlighter", "Two teams, scores, a game clock"},
      {"social", "Social Media Title", "share", "Your handle with its platform", true},
      {"text", "Text", "type", "Any words, in any font"},
      {"title", "Title", "lower", "A name, a headline, a subtitle", true},
  };
  return list;
}

json countdown() {
  return {{"type", "countdown"}, {"name", "Countdown"},  {"design", "broadcast"},    {"title", "Starting soon"},
          {"subtitle", ""},      {"minutes", 5},         {"mode", "timer"},          {"at", ""},
          {"color", "#4c8dff"},  {"transparent", false}, {"endText", "Starting now"}, {"startOnAir", true},
          {"autoTake", false}};
}
}  // namespace AddSourceSpecs
