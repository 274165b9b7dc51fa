#pragma once
// The small parts of the live monitors in tool sheets: the "LIVE"/"PREVIEW" tag, the caption in
// a picture's corner, and the fade strip that softens the column under a monitor. The caption
// and the fade never take clicks.
#include "Kit/KitView.h"
#include "Kit/Theme.h"

class ShLiveTag : public KitView {
  Q_OBJECT
 public:
  ShLiveTag(const QString& text, bool on, QWidget* parent = nullptr);
  QString text;
  bool on;
  void setState(const QString& text, bool on);
  static QFont font();
  // The width a tag needs for a text.
  static double widthFor(const QString& text);
  static void paint(QPainter& p, const QString& text, bool on, const QRectF& rect);

 protected:
  void paint(QPainter& p) override;
};

class ShLiveCap : public KitView {
  Q_OBJECT
 public:
  explicit ShLiveCap(const QString& text, QWidget* parent = nullptr);
  QString text;
  static QFont font();
  // The caption's size for its text.
  QSize fit() const;

 protected:
  void paint(QPainter& p) override;
};

class LiveFade : public KitView {
  Q_OBJECT
 public:
  explicit LiveFade(QWidget* parent = nullptr);
  // The column backdrop the strip fades from.
  static Token backdrop();

 protected:
  void paint(QPainter& p) override;
};
