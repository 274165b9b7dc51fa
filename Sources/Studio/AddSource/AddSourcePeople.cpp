#include "Studio/AddSource/AddSource.h"
#include "Studio/Window/StudioView.h"

namespace AddSource {
void openPeople(const std::string& tab) {
  if (auto& fn = seams().peopleTab) fn(tab);
  if (auto* v = StudioView::shared()) v->openPanel("people");
}
}  // namespace AddSource
