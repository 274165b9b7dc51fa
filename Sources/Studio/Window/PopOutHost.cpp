#include "Studio/Window/PopOutHost.h"

#include <QKeyEvent>

#include "Studio/Window/StudioKeys.h"
#include "Studio/Window/StudioView.h"

PopOutHost::PopOutHost(QWidget* parent) : FlatView(Theme::s1(), 0, parent) { setFocusPolicy(Qt::StrongFocus); }

void PopOutHost::layoutChildren() {
  // The card fills the window.
  for (auto* kid : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) kid->setGeometry(rect());
}

void PopOutHost::keyPressEvent(QKeyEvent* event) {
  auto* studio = StudioView::shared();
  if (!studio || !studio->keyDown(StudioKeys::from(*event))) FlatView::keyPressEvent(event);
}
