#pragma once
// The card of a tooltip: a title and an optional second line in a rounded body with a small
// arrow towards the view it explains. Plain cards follow the theme; dock cards are darker.
#include <QLabel>
#include <QPainterPath>
#include <QWidget>

class TipCard : public QWidget {
  Q_OBJECT
 public:
  TipCard(const QString& title, const QString& sub, bool dock, QWidget* parent = nullptr);
  QString title() const { return titleL_ ? titleL_->text() : QString(); }
  QString sub() const { return subL_ ? subL_->text() : QString(); }
  // The card's height without the 6-point arrow bands above and below.
  int bodyHeight() const { return height() - 12; }
  double arrowX = 0;
  bool up = false;
  bool dock() const { return dock_; }
  // The outline of body and arrow, for the window's mask.
  QPainterPath shape() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, int maxWidth, int& width, int& height);
  bool dock_;
  QLabel* titleL_ = nullptr;
  QLabel* subL_ = nullptr;
};
