#pragma once
// The standard pieces of a settings page, built over the kit's controls. Each builder returns a
// kit view that tells a stack the height it needs, so pages are plain stacks of these.
#include <QString>
#include <vector>

#include "Kit/EdInk.h"
#include "Kit/FlatView.h"

class ChipView;
class FormText;
class Stack;

// A box with inner margins holding views side by side: the first takes the spare width, the
// others keep their natural widths; all are centred vertically. At least `minHeight` tall.
class FormBox : public FlatView {
  Q_OBJECT
 public:
  FormBox(const std::vector<QWidget*>& views, double gap, QMarginsF inset, double minHeight, QWidget* parent = nullptr);
  std::vector<QWidget*> views;
  double gap;
  QMarginsF inset;
  double minHeight;
  std::optional<double> fitHeight(double width) override;
  void layoutChildren() override;

 private:
  // The width each view gets inside `inner`.
  std::vector<double> widths(double inner) const;
};

// The shared colours of settings pages (Form::ok, bad, fieldFill…) are in EdInk.h.
namespace Form {
// A wrapping help paragraph (faint, line height 1.3).
FormText* help(const QString& text, double size = 12);
// A column: every view spans the width, `gap` apart.
Stack* stack(const std::vector<QWidget*>& views, double gap);
// A label over a control, with an optional help paragraph under it, 5 apart.
Stack* field(const QString& label, QWidget* control, const QString& help = {});
// A small upper-case status chip: ok (green) wins over bad (red); neither is neutral.
ChipView* chip(const QString& text, bool ok, bool bad);
// A list item box: the views in a row inside a rounded box at least 44 tall.
FormBox* li(const std::vector<QWidget*>& views, double gap, const Token& fill);
// A section heading with a rule under it.
FlatView* sec(const QString& title);
// Two views side by side, equal widths, 12 apart, tops aligned.
FlatView* grid2(QWidget* a, QWidget* b);
// A note box: plain, or a warning in the warning colours.
FormBox* note(const QString& text, bool warn);
}  // namespace Form
