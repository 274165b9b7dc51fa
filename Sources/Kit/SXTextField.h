#pragma once
// Text fields: SXTextField is a one-line QLineEdit with a rounded border from a token, resolved
// while it paints; `sxText` makes the kit's standard field; InputView is the settings field in a
// flat box with a focus ring that fades in while it edits.
#include <QLineEdit>
#include <functional>
#include <optional>

#include "Kit/FlatView.h"
#include "Kit/Glide.h"

class SXTextField : public QLineEdit {
  Q_OBJECT
 public:
  explicit SXTextField(const QString& text = {}, QWidget* parent = nullptr);
  std::optional<Token> lineToken;
  Token ink = Theme::inputFg();
  double radius = 8;
  bool drawsBackground = true;
  void setPlaceholder(const QString& text) { setPlaceholderText(text); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The kit's standard field: size-point system font (digits of one advance with `mono`), input
// colours, a 1-point border in inputLine, corner radius 8, `height` tall.
SXTextField* sxText(const QString& text, double size, int height, bool mono);

class InputView : public FlatView {
  Q_OBJECT
 public:
  InputView(const QString& text, const QString& placeholder, bool readOnly, bool mono, std::function<void(const QString&)> change,
            QWidget* parent = nullptr);
  SXTextField* field() const { return field_; }
  std::function<void(const QString&)> change;
  std::function<void(const QString&)> commit;
  // Commit only when editing ends with Return.
  bool enterOnly = false;
  double ring() const { return ring_.t; }
  std::optional<double> fitHeight(double) override { return 32.0; }
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SXTextField* field_;
  Glide ring_;
};
