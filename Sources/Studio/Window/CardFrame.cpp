#include "Studio/Window/CardFrame.h"

CardFrame::CardFrame(QWidget* parent) : FlatView(std::nullopt, 17, parent) {
  setBorder(Theme::panelLine());
  setShadow(Theme::cardShadow);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}
