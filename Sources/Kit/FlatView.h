#pragma once
// The flat base view: a fill, a corner radius and a border given as tokens, resolved while it
// paints, and an optional soft shadow drawn by a sibling widget just below it. The shadow picture
// is blurred once per size and look and then reused.
#include <QPointer>
#include <optional>

#include "Kit/KitView.h"
#include "Kit/Theme.h"

class ShadowView;

class FlatView : public KitView {
  Q_OBJECT
 public:
  explicit FlatView(std::optional<Token> fill = std::nullopt, double radius = 0, QWidget* parent = nullptr);
  ~FlatView() override;

  void setFill(std::optional<Token> fill);
  const std::optional<Token>& fill() const { return fill_; }
  void setRadius(double radius);
  double radius() const { return radius_; }
  void setBorder(std::optional<Token> token, double width = 1);
  const std::optional<Token>& border() const { return border_; }
  double borderWidth() const { return borderWidth_; }
  void setShadow(Theme::ShadowToken token);
  // The shadow now (resolved for this view's window), or none.
  std::optional<Theme::Shadow> shadowNow() const;
  // The shadow's corner: min(radius, width / 2, height / 2).
  double shadowCorner() const;
  // Turns the view into a card: fill s1, border panelLine, the card shadow; returns itself.
  FlatView* card(std::optional<double> radius = std::nullopt);

 protected:
  void paint(QPainter& p) override;
  void opacityChanged() override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void syncShadow();
  std::optional<Token> fill_;
  double radius_ = 0;
  std::optional<Token> border_;
  double borderWidth_ = 1;
  Theme::ShadowToken shadow_;
  QPointer<ShadowView> shadowView_;
};

// A rounded rectangle path over `r` with the corner clamped to half the sides.
class QPainterPath;
QPainterPath roundedPath(const QRectF& r, double radius);
