#pragma once
// The one-line field for stream keys and other secrets: with `secure` what is typed is hidden
// (and cannot be copied out). `commit` gets the whole text each time editing ends (Return, or
// the focus leaving, Tab included), also when nothing changed. `enabled` is the owner's flag:
// the owner makes the field read-only and dims it itself.
#include <functional>

#include "Kit/FlatView.h"

class SXTextField;

class KeyInput : public FlatView {
  Q_OBJECT
 public:
  KeyInput(const QString& text, bool secure, const QString& placeholder, QWidget* parent = nullptr);
  SXTextField* field = nullptr;
  std::function<void(const QString&)> commit;
  bool enabled = true;

  QSize sizeHint() const override { return {0, 32}; }
  std::optional<double> fitHeight(double) override { return 32; }
  void layoutChildren() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
