#pragma once
// The kit's main button: self-painted in one of thirteen styles, with an optional line icon and a
// title centred together, acting on release inside.
#include <optional>

#include "Kit/KitControl.h"
#include "Kit/Theme.h"

class SXButton : public KitControl {
  Q_OBJECT
 public:
  enum class Style { stripOn, custom, plain, key, autoKey, primary, live, ghost, ghostSmall, field, add, iconSmall, strip };
  struct Custom {
    std::optional<Token> bg;
    Token fg;
    std::optional<Token> hoverBg;
    Token hoverFg;
    std::optional<Token> border;
  };

  SXButton(const QString& title, const QString& icon, Style style, const QFont& font, double radius, std::function<void()> action = {},
           QWidget* parent = nullptr);

  void setTitle(const QString& title);
  const QString& title() const { return title_; }
  Style style = Style::plain;
  QString icon;
  QFont font;
  double radius = 8;
  bool lit = false;
  std::optional<double> iconSize;
  bool hoverBorder = false;
  // The colours of `stripOn` (bg, fg) and `custom`.
  Custom custom{std::nullopt, Theme::fg(), std::nullopt, Theme::fg(), std::nullopt};
  // The background and text colour for the current state; no background when none.
  std::pair<std::optional<QColor>, QColor> colours() const;
  QSize sizeHint() const override;

 protected:
  void paint(QPainter& p) override;
  bool greysItself() const override { return true; }

 private:
  QString title_;
};

// Draws an icon and a title centred together in `r` (gap 6 when both are there).
void drawIconTitle(QPainter& p, const QRectF& r, const QString& icon, double iconSize, const QString& title, const QFont& font,
                   const QColor& color);
