#pragma once
// Selects: a field-styled box showing the current choice that opens a menu of the options with
// the current one under the pointer (QMenu::popup, never a nested loop). SelectView is the form
// select, SXPopup the sheet select with `setItems`, PillSelect a box no wider than its longest
// title whose clicks outside the box fall through to what lies beneath.
#include <QPointer>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "Kit/KitView.h"

#include <QMenu>

class SelectBase : public KitView {
  Q_OBJECT
 public:
  using Options = std::vector<std::pair<QString, QString>>;  // (id, title)
  SelectBase(Options options, QString value, std::function<void(const QString&)> change, QWidget* parent);
  Options options;
  QString value;
  std::function<void(const QString&)> change;
  // Options shown greyed out; an option with the id "-" is a separator.
  std::set<QString> disabled;
  // The title of the first option with the value's id, else the value itself.
  QString shownTitle() const;
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(change); }
  // Opens the menu; `picked` later sets the value and calls `change`.
  void open();
  QMenu* menu() const { return menu_; }
  void pick(const QString& id);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The box the select draws in and that takes clicks.
  virtual QRectF box() const { return rect(); }
  void paintBox(QPainter& p, double titleX, double titleRoom, double chevronX);

 private:
  QPointer<QMenu> menu_;
};

class SelectView : public SelectBase {
  Q_OBJECT
 public:
  SelectView(Options options, QString value, std::function<void(const QString&)> change, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {160, 32}; }

 protected:
  void paint(QPainter& p) override;
};

class SXPopup : public SelectBase {
  Q_OBJECT
 public:
  SXPopup(Options items, QString selected, std::function<void(const QString&)> onPick = {}, QWidget* parent = nullptr);
  void setItems(Options items, const QString& selected);
  std::optional<double> fitHeight(double) override { return 32.0; }
  QSize sizeHint() const override { return {160, 32}; }

 protected:
  void paint(QPainter& p) override;
};

class PillSelect : public SelectBase {
  Q_OBJECT
 public:
  PillSelect(Options options, QString value, std::function<void(const QString&)> pick, QWidget* parent = nullptr);
  int boxWidth() const;
  std::optional<double> fitHeight(double) override { return 34.0; }
  QSize sizeHint() const override { return {boxWidth(), 34}; }

 protected:
  void paint(QPainter& p) override;
  QRectF box() const override;
  void resizeEvent(QResizeEvent* event) override;
};
