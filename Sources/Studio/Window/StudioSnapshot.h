#pragma once
// A picture of the studio window as the operator sees it: the view tree, then the live GPU
// pictures painted into their monitors with their tally edges (a plain grab leaves GPU layers
// empty). Written as PNG through a temporary file, so a failed write leaves nothing half-made.
#include <QImage>
#include <functional>
#include <string>

class StudioView;

namespace StudioSnapshot {
// The engine's preview and program pictures (an empty image where there is none).
struct Pictures {
  std::function<QImage()> preview, program;
};
Pictures& pictures();
QImage compose(StudioView& view);
// Encodes a picture as PNG and writes it atomically; true when the file was written.
bool savePng(const QImage& picture, const std::string& path);
// Composes and writes; true when the file was written.
bool write(StudioView& view, const std::string& path);
}  // namespace StudioSnapshot
