#pragma once
// Writing a monitor snapshot: "<base>.png" in a folder, or "<base> (2).png", "<base> (3).png"…
// when the name is taken. Each file is created exclusively, so a snapshot never replaces one
// that is there, even one another program wrote a moment ago.
#include <QDateTime>
#include <QImage>
#include <optional>
#include <string>

namespace SnapshotFile {
// The base name for a local time: "Varnlight 2025-03-09 10.04.59".
std::string baseName(const QDateTime& local);
// Creates the folder (with its parents) and writes the image as PNG under the first free name;
// the path written, or nothing when the folder or the file could not be written (a file left
// half-written is removed).
std::optional<std::string> write(const std::string& folder, const std::string& base, const QImage& image);
}  // namespace SnapshotFile
