#pragma once
// The base of every kit view: it paints inside its window's appearance, carries a paint opacity
// that its kit children inherit (fades never use QGraphicsEffect, which breaks OpenGL children),
// and the press scale that Motion sets (a paint-time scale about the centre; child widgets are not
// scaled). It places its children itself in `layoutChildren`, called on every resize.
// A view may carry a page zoom: frames are then given in design points (`place`, `bounds`), the
// geometry and painting of it and its kit children are scaled, and mouse positions are divided
// (`toPoints`). Views that may sit on a zoomed page paint within `bounds`, not `rect`.
#include <QWidget>
#include <QPixmap>
#include <memory>
#include <optional>

#include "Platform/Dispatch/Dispatch.h"

class QPainter;

// A frame in whole pixels: each edge rounded, no negative size.
QRect wholeFrame(double x, double y, double w, double h);

class KitView : public QWidget {
  Q_OBJECT
 public:
  explicit KitView(QWidget* parent = nullptr);

  // Own opacity, 0…1; `paintOpacity` multiplies in every kit ancestor's.
  void setOpacity(double opacity);
  double opacity() const { return opacity_; }
  double paintOpacity() const;
  // The press shrink, 1 at rest.
  void setPressScale(double scale);
  double pressScale() const { return pressScale_; }

  // The zoom this view sets on itself and its kit children; 1 = none. Not finite or not above 0
  // is ignored.
  void setPageZoom(double zoom);
  double pageZoom() const { return pageZoom_; }
  // A view laid out in window pixels by its own host (a sheet over the page): the page zoom of
  // its ancestors does not reach it or its children.
  void setZoomRoot(bool root) { zoomRoot_ = root; }
  // The zoom the view is drawn at: its own page zoom times every kit ancestor's up to a zoom root.
  double zoom() const;
  // The view's rectangle in design points (its pixel size divided by the zoom).
  QRectF bounds() const;
  // Places a child at a frame in this view's design points.
  void place(QWidget* child, const QRectF& frame) const;
  // A position in this view's pixels, in design points.
  QPointF toPoints(const QPointF& pixels) const;

  // The height the view needs at a width, for views that can sit in a stack; nothing for views
  // that keep their own frame height.
  virtual std::optional<double> fitHeight(double width);
  // Cross-fades from the current look to the next over `seconds` (the old look is a grab).
  void fadeFromNow(double seconds);
  bool fading() const { return !fadeFrom_.isNull(); }

  // Whether the view takes a whole row of a FlowRow.
  virtual bool takesWholeRow() const { return false; }
  // Whether the view handles its own clicks (the press walk stops at it unless it is pressable).
  virtual bool ownsClicks() const { return false; }
  // Whether a click on a view that owns its clicks does something now; views that act on
  // themselves (switches, sliders, dividers) always do.
  virtual bool acts() const { return true; }
  // Places the children; runs on every resize and on `relayout`.
  virtual void layoutChildren() {}
  void relayout() { layoutChildren(); }

 protected:
  // After this view's own opacity changed (a shadow drawn beside it follows).
  virtual void opacityChanged() {}
  // A further opacity for the view's state (a disabled control fades); 1 by default.
  virtual double stateOpacity() const { return 1; }
  // Draws the view; the painter already carries the opacity, the scale and the appearance.
  virtual void paint(QPainter& p);
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  double opacity_ = 1;
  QPixmap fadeFrom_;
  double fadeStart_ = 0;
  double fadeDur_ = 0;
  std::unique_ptr<Timer> fadeTimer_;
  double pressScale_ = 1;
  double pageZoom_ = 1;
  bool zoomRoot_ = false;
};

// Whether a widget is a kit view that owns its clicks, or any Qt control.
bool ownsClicks(const QWidget* w);
