#pragma once
// Hover rows and small pieces: a row that lights up under the pointer and acts on release
// inside; a menu item that runs a closure; a Spacer that rows read as "the rest goes right";
// a PassView that lets every click through to what lies beneath it.
#include <QAction>
#include <functional>
#include <optional>

#include "Kit/KitControl.h"
#include "Kit/Theme.h"

class HoverRow : public KitControl {
  Q_OBJECT
 public:
  using Draw = std::function<void(QPainter&, const QRectF&, bool hovered)>;
  HoverRow(std::function<void()> action, Draw draw, QWidget* parent = nullptr);
  Token hoverFill{QColor(255, 255, 255, 18), QColor(230, 230, 235)};
  std::optional<Token> baseFill;
  double radius = 8;
  std::optional<Token> hoverBorder;
  std::optional<Token> baseBorder;
  Draw draw;
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
};

// Made without a closure it is disabled.
class ClosureMenuItem : public QAction {
  Q_OBJECT
 public:
  ClosureMenuItem(const QString& title, std::function<void()> run, QObject* parent = nullptr);
  std::function<void()> run;
};

class Spacer : public QWidget {
  Q_OBJECT
 public:
  explicit Spacer(QWidget* parent = nullptr) : QWidget(parent) {}
};

class PassView : public KitView {
  Q_OBJECT
 public:
  explicit PassView(QWidget* parent = nullptr) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
};
