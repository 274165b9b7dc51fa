#pragma once
// The whiteboard editor's drawing surface: the board's current page with its background and
// strokes, and the stroke being drawn. The mouse draws through a BoardPen in page shares (not
// clamped: a drag past the edge keeps drawing).
#include <functional>
#include <memory>
#include <string>

#include "Kit/KitView.h"

class BoardPen;

class WBCanvas : public KitView {
  Q_OBJECT
 public:
  explicit WBCanvas(QWidget* parent = nullptr);
  ~WBCanvas() override;
  std::string board;
  std::function<void()> onChange;
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointF share(QMouseEvent* event) const;
  std::unique_ptr<BoardPen> pen_;
};
