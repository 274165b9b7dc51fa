#pragma once
// The look edits of the picture sheet as operations on a studio copy, and the value texts of
// the look sliders (the scene editor's colour card uses them too).
#include <string>
#include <vector>

#include <QString>

#include "Model/Studio.h"

namespace PictureLook {
struct Row {
  const char* card;
  const char* title;
  const char* key;
  double lo, hi;
};
const std::vector<Row>& rows();
// "+12", "Cooler 5", "Magenta 3", "Off"… by the key's rule; fractions are dropped.
QString valueText(const std::string& key, double value);
// The look the sheet shows: a shot without its own look shows its camera's.
json shown(const Studio& studio, const std::string& id);
// Sets one look number (0 removes the key); a shot first takes its camera's look as its own.
void set(Studio& studio, const std::string& id, const std::string& key, double value);
// An empty look of the source's own.
void reset(Studio& studio, const std::string& id);
// Who "Use on all …" copies the look to: for a guest the other guests, for a camera or a shot
// the other cameras and shots; never a source made from a shared screen; none for other kinds.
std::vector<std::string> copyTargets(const Studio& studio, const std::string& id);
// Gives each of `ids` the look as its own.
void copy(Studio& studio, const std::vector<std::string>& ids, const json& look);
// "The same picture is now on 2 other cameras and shots".
QString copiedText(bool guests, size_t n);
// Stores a camera's resolution choice (raw "res"); automatic removes it.
void setRes(Studio& studio, const std::string& id, const json& value);
}  // namespace PictureLook
