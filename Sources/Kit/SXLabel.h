#pragma once
// The view kit's one-line label: plain text only (outside text never renders as HTML), cut
// with an ellipsis at the end when it does not fit.
#include <QLabel>

class SXLabel : public QLabel {
  Q_OBJECT
 public:
  explicit SXLabel(const QString& text = {}, QWidget* parent = nullptr);
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  void setElide(Qt::TextElideMode mode);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  QString full_;
  Qt::TextElideMode elide_ = Qt::ElideRight;
};

// A new one-line label with the font, colour and alignment set.
SXLabel* label(const QString& text, const QFont& font, const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
