#pragma once
// Which of the show's sources the Studio view lists: the sources card shows exactly these, the
// rail's "sources" badge and the getting-started checklist count them. Background sources,
// browser guests and, in Focus, the Streamer's own sources stay in the show but are not listed.
#include <nlohmann/json.hpp>
#include <vector>

#include "Model/Studio.h"

using json = nlohmann::json;

namespace ListedSources {
// The listed sources in show order; `ui` is the "ui" settings dictionary (anything else counts
// as empty, so the views count as linked).
std::vector<Source> of(const Studio& studio, const json& ui);
int count(const Studio& studio, const json& ui);
// The same with the application's "ui" settings.
std::vector<Source> of(const Studio& studio);
int count(const Studio& studio);
}  // namespace ListedSources
