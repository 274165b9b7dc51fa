#pragma once
// The changes the sources card makes to a studio, as plain operations on a copy (each runs
// inside one engine edit): folders, reordering, removing a source, where a source is used.
#include <string>
#include <vector>

#include "Model/Studio.h"

namespace SourceEdits {
// Puts the sources with these ids into folder `name` (the empty name takes them out); the
// order does not change.
void setFolder(Studio& studio, const std::vector<std::string>& ids, const std::string& name);
// Moves source `drag` before (or, with `after`, after) source `target`, into the target's folder.
void reorder(Studio& studio, const std::string& drag, const std::string& target, bool after);
// Removes the source and every layer that shows it; a scene (not a playlist) left without
// layers of its own goes too, with Program and Preview falling back as for any removed scene.
void removeSource(Studio& studio, const std::string& id);
// "studio", "streamer" or "both".
void setUseIn(Studio& studio, const std::string& id, const std::string& side);
// The distinct folder names of all sources, in order of first appearance.
std::vector<std::string> folderNames(const Studio& studio);
// Whether any scene shows the source.
bool usedInScene(const Studio& studio, const std::string& id);
}  // namespace SourceEdits
