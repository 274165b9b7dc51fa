#pragma once
// The tool sheets' text button in five kinds, with an optional icon before the title: its natural
// size follows the title, the icon and the padding; it acts on release inside while enabled.
#include "Kit/KitControl.h"

class ShButton : public KitControl {
  Q_OBJECT
 public:
  enum class Kind { plain, primary, danger, ghost, active };
  ShButton(const QString& title, Kind kind, std::function<void()> action = {}, const QString& icon = {}, QWidget* parent = nullptr);

  QString title;
  Kind kind;
  QString icon;
  double buttonHeight = 32;
  double padX = 18;
  double fontSize = 13;
  QFont::Weight weight = QFont::Medium;
  double radius = 8;
  double iconSize = 13;
  // Takes a whole row of a FlowRow instead of its natural width.
  bool fill = false;

  // Sizes the button to its natural size.
  void fit() { resize(sizeHint()); }
  QSize sizeHint() const override;
  bool takesWholeRow() const override { return fill; }
  // The fill and the text colour now (fill none for an idle ghost), at the opacity of the state.
  std::optional<QColor> fillNow() const;
  QColor inkNow() const;

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }

 private:
  QFont titleFont() const;
  double iconPart() const;
  bool hot() const { return hover() && isEnabled(); }
};
