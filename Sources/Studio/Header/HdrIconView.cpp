#include "Studio/Header/HdrIconView.h"

#include "Studio/Header/HdrIcon.h"

HdrIconView::HdrIconView(const std::string& icon, const Token& ink, QWidget* parent) : KitView(parent), icon_(icon), ink_(ink) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HdrIconView::paint(QPainter& p) { HdrIcon::draw(p, icon_, bounds(), ink_.now()); }
