#include "Studio/Toolbar/StudioToolbar.h"

StudioToolbar::StudioToolbar(QWidget* parent) : FlatView(std::nullopt, 0, parent) { setObjectName("StudioToolbar"); }

void StudioToolbar::layoutChildren() {}
