#pragma once
// The view kit's one-line label: plain text only (outside text never renders as HTML), cut
// with an ellipsis at the end when it does not fit, with the kit's letter spacing (−1% of the
// size). An AttrText shown as given turns the automatic spacing off until plain text is set
// again. When the text is cut, the full text becomes the label's kit tip.
#include <QLabel>
#include <optional>

#include "Kit/AttrText.h"
#include "Kit/Theme.h"

class SXLabel : public QLabel {
  Q_OBJECT
 public:
  explicit SXLabel(const QString& text = {}, QWidget* parent = nullptr);
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  // Shows styled text as given (its own font, colour and spacing).
  void setAttrText(const AttrText& text);
  bool autoStyle() const { return !styled_; }
  void setElide(Qt::TextElideMode mode);
  // A colour token resolved for the label's window each time it paints.
  void setInk(const Token& ink);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void restyle();
  QFont shownFont() const;
  QString full_;
  Qt::TextElideMode elide_ = Qt::ElideRight;
  std::optional<AttrText> styled_;
  bool restyling_ = false;
  std::optional<Token> ink_;
};

// A new one-line label with the font, colour and alignment set.
SXLabel* label(const QString& text, const QFont& font, const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
SXLabel* label(const QString& text, const QFont& font, const Token& ink, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
