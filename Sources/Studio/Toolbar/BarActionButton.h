#pragma once
// The toolbar's wide pill buttons (Start output, Go live): a leading icon or live dot, the title
// and an optional count pill; sized by `fitWidth`.
#include <optional>
#include <string>

#include "Kit/KitControl.h"

class BarActionButton : public KitControl {
  Q_OBJECT
 public:
  enum class Kind { primary, plain, live };
  BarActionButton(const QString& title, Kind kind, std::optional<std::string> icon = std::nullopt, QWidget* parent = nullptr);

  Kind kind;
  QString title;
  std::optional<std::string> icon;
  std::optional<int> count;
  static QFont font();
  static QFont countFont();
  double fitWidth() const;

 protected:
  void paint(QPainter& p) override;

 private:
  double titleX() const { return kind == Kind::live ? 28 : 33; }
  double countWidth() const;
};
