#pragma once
// A line icon with an optional title, its colours asked of closures at each paint so they follow
// the theme; acts on release inside.
#include <functional>
#include <optional>

#include "Kit/KitControl.h"
#include "Kit/Theme.h"

class QelIconButton : public KitControl {
  Q_OBJECT
 public:
  using Ink = std::function<std::optional<QColor>()>;
  QelIconButton(const QString& title, const QString& icon, double iconSize = 16, const QFont& font = {}, double radius = 8,
                std::function<void()> action = {}, QWidget* parent = nullptr);

  QString title;
  QString icon;
  double iconSize = 16;
  QFont font;
  double radius = 8;
  Ink bg = [] { return std::nullopt; };
  Ink hoverBg = [] { return Theme::s3().now(); };
  std::function<QColor()> fg = [] { return Theme::mut().now(); };
  std::function<QColor()> hoverFg = [] { return Theme::fg().now(); };
  Ink hoverBorder;
  std::function<QColor()> iconFg;
  double padL = 10;
  double padR = 12;
  double gap = 6;

  int fitWidth() const;
  // Where the icon is drawn (for tests and the gallery's rectangles).
  QRectF iconRect() const;
  QSize sizeHint() const override { return {fitWidth(), 32}; }

 protected:
  void paint(QPainter& p) override;

 private:
  bool hovering() const { return hover() && isEnabled(); }
  QFont titleFont() const;
};

// A label drawn without font smoothing and with the kit's letter spacing.
#include "Kit/SXLabel.h"
class QelLabel : public SXLabel {
  Q_OBJECT
 public:
  explicit QelLabel(const QString& text = {}, QWidget* parent = nullptr);
};

namespace BrandIcon {
// The program's mark, 128 × 128 pixels, drawn once on first use.
const QImage& image();
}  // namespace BrandIcon
