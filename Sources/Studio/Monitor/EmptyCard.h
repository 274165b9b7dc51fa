#pragma once
// Covers the preview picture when there is nothing to show, and offers the next step.
#include <QString>
#include <optional>
#include <vector>

#include "Kit/FlatView.h"

class SXButton;
class QLabel;
class SXLabel;

class EmptyCard : public FlatView {
  Q_OBJECT
 public:
  enum class Kind { noSources, noScenes, nothingInPreview };
  explicit EmptyCard(QWidget* parent = nullptr);
  // Shows a kind; nothing to do when it is the one shown.
  void set(Kind kind);
  std::optional<Kind> kind;
  SXLabel* title = nullptr;
  QLabel* text = nullptr;  // wraps by words, so a plain label
  std::vector<SXButton*> buttons;
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;
};
