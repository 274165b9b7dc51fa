#pragma once
// The catalogue of scene layouts: the built-in layouts, the content layouts (slides with two
// to four people), then the open show's template layouts. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "Model/Layouts/StudioLayout.h"

// The whole catalogue, in order.
const std::vector<StudioLayout>& studioLayoutList();
// By key; where two records share a key the earlier one wins, so a template can never
// replace a built-in layout in a lookup.
const std::map<std::string, StudioLayout>& studioLayouts();
// The layout with that key, or nothing.
const StudioLayout* studioLayout(const std::string& key);
// Replaces the template layouts at the end of the catalogue (an empty list removes them).
void studioSetCustomLayouts(const std::vector<StudioLayout>& layouts);
// A row of `count` equal square cells (in shares), centred vertically.
std::vector<LayoutRect> studioRow(int count, double gap, double margin);
// Where the phone tutorial scene puts its steps card for a phone layout.
LayoutRect phoneStepsRect(const std::string& key);
