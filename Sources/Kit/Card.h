#pragma once
// Cards: a plain section Card holding a stack of rows; a FoldCard whose head opens and closes it
// (its state remembered by title for the run); a pill ChipView; an EmptyBox with a message.
#include <map>

#include "Kit/Glide.h"
#include "Kit/Stack.h"

class SXLabel;

class Card : public FlatView {
  Q_OBJECT
 public:
  explicit Card(const std::vector<QWidget*>& rows = {}, QWidget* parent = nullptr);
  Stack* body() const { return body_; }
  std::optional<double> fitHeight(double width) override { return body_->fitHeight(width); }
  void layoutChildren() override;

 private:
  Stack* body_;
};

class FoldCard : public FlatView {
  Q_OBJECT
 public:
  FoldCard(const QString& title, bool open, bool isOn, QWidget* extra, const std::vector<QWidget*>& rows, QWidget* parent = nullptr);
  void setOpen(bool open);
  bool isOpen() const { return open_; }
  bool isOn = false;
  double turn() const { return turn_.t; }
  Stack* body() const { return body_; }
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;
  bool ownsClicks() const override { return true; }
  // The open state of each title for this run.
  static std::map<QString, bool>& remembered();

 protected:
  void paint(QPainter& p) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setHover(bool hover);
  QString title_;
  SXLabel* head_;
  QWidget* extra_;
  Stack* body_;
  bool open_;
  bool hover_ = false;
  Glide turn_;
};

class ChipView : public KitView {
  Q_OBJECT
 public:
  struct Glow {
    Token color;
    double opacity;
    double blur;
  };
  ChipView(const QString& text, Token bg, Token fg, const QFont& font, double padX = 8, double radius = 10, double kern = 0,
           QWidget* parent = nullptr);
  QString text;
  Token bg;
  Token fg;
  QFont font;
  double padX;
  double radius;
  double kern;
  std::optional<Token> border;
  // A glow around the chip, in the dark appearance only.
  std::optional<Glow> glow;
  QSize sizeHint() const override;

 protected:
  void paint(QPainter& p) override;
};

class EmptyBox : public KitView {
  Q_OBJECT
 public:
  explicit EmptyBox(const QString& text, QWidget* parent = nullptr);
  QString text;

 protected:
  void paint(QPainter& p) override;
};
