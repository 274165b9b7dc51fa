#pragma once
// A picture of the studio window as the operator sees it. The monitors are GL widgets in the
// window's own tree, so a grab holds their pictures and the tally drawn over them. Written as
// PNG through a temporary file, so a failed write leaves nothing half-made.
#include <QImage>
#include <string>

class StudioView;

namespace StudioSnapshot {
QImage compose(StudioView& view);
// Encodes a picture as PNG and writes it atomically; true when the file was written.
bool savePng(const QImage& picture, const std::string& path);
// Composes and writes; true when the file was written.
bool write(StudioView& view, const std::string& path);
}  // namespace StudioSnapshot
