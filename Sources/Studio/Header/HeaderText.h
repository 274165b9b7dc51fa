#pragma once
// A one-line text of the header drawn by the kit view itself, so it scales with the page zoom
// like everything around it (a Qt label keeps its pixel font).
#include "Kit/KitView.h"
#include "Kit/Theme.h"

class HeaderText : public KitView {
  Q_OBJECT
 public:
  HeaderText(const QString& text, const QFont& font, const Token& ink, QWidget* parent = nullptr);
  QString text() const { return text_; }
  void setText(const QString& text);
  QFont font() const { return font_; }
  void setInk(const Token& ink);
  void setAlignment(Qt::Alignment align) { align_ = align; update(); }
  // The text's size in points, rounded up.
  QSizeF fit() const;

 protected:
  void paint(QPainter& p) override;

 private:
  QString text_;
  QFont font_;
  const Token* ink_;
  Qt::Alignment align_ = Qt::AlignLeft;
};
