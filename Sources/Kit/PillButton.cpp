#include "Kit/PillButton.h"

#include "Kit/KitFont.h"

SXButton* pillButton(const QString& title, const QString& icon, bool primary, std::function<void()> action, QWidget* parent) {
  return new SXButton(title, icon, primary ? SXButton::Style::primary : SXButton::Style::plain, KitFont::system(13, QFont::Medium), 8,
                      std::move(action), parent);
}
