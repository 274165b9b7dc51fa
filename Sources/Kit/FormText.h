#pragma once
// A wrapping paragraph of plain text for settings pages: one font, colour token, letter spacing
// and line-height multiple; it asks a stack for the height its lines need at a width.
#include "Kit/KitView.h"
#include "Kit/Theme.h"

class FormText : public KitView {
  Q_OBJECT
 public:
  FormText(const QString& text, const QFont& font, Token ink, double kern, double lineMultiple = 1.3,
           Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);
  QString text;
  QFont font;
  Token ink;
  double lineMultiple;
  Qt::Alignment alignment;
  // The wrapped lines at a width.
  QStringList lines(double width) const;
  double lineHeight() const;
  std::optional<double> fitHeight(double width) override;

 protected:
  void paint(QPainter& p) override;
};
