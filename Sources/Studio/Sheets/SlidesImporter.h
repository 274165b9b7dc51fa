#pragma once
// Runs slide imports for the slides sheet: a PDF file, or a Google Slides link whose PDF export
// is downloaded first. One import at a time; while it runs `busy` says how far it is and
// `onBusy` is called after every change (start, each step, end), on the main thread.
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace SlidesImporter {
struct Busy {
  std::string step;
  int done = 0, total = 0;
};
const std::optional<Busy>& busy();
std::function<void()>& onBusy();
// Imports a PDF; the deck becomes the current one. False (and a message) while another runs.
bool importFile(const std::string& pdf, const std::string& name, const std::string& kind = "file", const std::string& origin = "");
// Downloads the PDF export of a Google Slides share link and imports it.
bool addLink(const QString& link);
}  // namespace SlidesImporter
