#include "Studio/Sources/SourceThumb.h"

#include "Engine/Engine.h"
#include "Kit/FlatView.h"
#include "Studio/Thumbs/ThumbView.h"

namespace SourceThumb {
Maker& maker() {
  static Maker m;
  return m;
}

QWidget* make(const std::string& sourceId, double radius, QWidget* parent) {
  QWidget* view = nullptr;
  if (auto& m = maker()) view = m(sourceId, radius, parent);
  else if (Engine::shared()) view = new ThumbView(ThumbContent::source(sourceId), radius, parent);
  else view = new FlatView(Theme::well(), radius, parent);
  // Rows are dragged by their whole body, picture included.
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  return view;
}
}  // namespace SourceThumb
