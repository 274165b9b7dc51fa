#pragma once
// The small views of the run-of-show sheet: a step card, the arrow between cards, a tile of the
// "Add a step" row, the step number and the coloured icon tile of a step's kind.
#include <functional>
#include <vector>

#include "Kit/FlatView.h"

class RunCard : public FlatView {
  Q_OBJECT
 public:
  explicit RunCard(QWidget* parent = nullptr);
  std::vector<QWidget*> right;  // left to right
  std::vector<QWidget*> parts;  // badge, icon tile, title, sub
  std::optional<double> fitHeight(double) override { return 64.0; }
  void layoutChildren() override;
};

class RunArrow : public KitView {
  Q_OBJECT
 public:
  explicit RunArrow(QWidget* parent = nullptr) : KitView(parent) {}
  std::optional<double> fitHeight(double) override { return 22.0; }

 protected:
  void paint(QPainter& p) override;
};

class AddStep : public FlatView {
  Q_OBJECT
 public:
  AddStep(const QString& title, const QString& sub, const QString& icon, std::function<void()> act, QWidget* parent = nullptr);
  std::function<void()> act;
  QString title, sub, icon;
  bool hover = false;
  QSize sizeHint() const override { return {168, 92}; }
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(act); }

 protected:
  void paint(QPainter& p) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The "Add a step" row: its tiles side by side, 10 points apart, 84 high.
class AddRow : public KitView {
  Q_OBJECT
 public:
  explicit AddRow(QWidget* parent = nullptr) : KitView(parent) {}
  std::optional<double> fitHeight(double) override { return 84.0; }
  void layoutChildren() override;
};

class RunBadge : public KitView {
  Q_OBJECT
 public:
  explicit RunBadge(const QString& t, QWidget* parent = nullptr) : KitView(parent), t(t) {}
  QString t;

 protected:
  void paint(QPainter& p) override;
};

class RunIconTile : public KitView {
  Q_OBJECT
 public:
  RunIconTile(const QString& icon, const QString& kind, QWidget* parent = nullptr) : KitView(parent), icon(icon), kind(kind) {}
  QString icon, kind;

 protected:
  void paint(QPainter& p) override;
};
