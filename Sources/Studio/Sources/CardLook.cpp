#include "Studio/Sources/CardLook.h"

void lightCard(FlatView* view, std::optional<Token> darkBorder) {
  if (!view) return;
  QColor none(0, 0, 0, 0);
  view->setBorder(Token{darkBorder ? darkBorder->dark : none, Theme::panelLine().light}, 1);
  view->setShadow(Theme::cardShadow);
}

