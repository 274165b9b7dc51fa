#pragma once
// A one-line field that edits a name in place and reports once how the edit ended: Return
// commits, Esc cancels, losing the focus commits. A late focus-loss after the end is ignored.
#include <functional>

#include "Kit/SXTextField.h"

class RenameField : public SXTextField {
  Q_OBJECT
 public:
  explicit RenameField(const QString& text = {}, QWidget* parent = nullptr);
  std::function<void(bool commit)> onEnd;
  bool ended() const { return ended_; }
  void finish(bool commit);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool ended_ = false;
};

namespace InlineRename {
// Lays a field over `over` inside `in` with the current name; `done` gets a committed name,
// trimmed of spaces and tabs, only when it is not empty and differs from `text`.
RenameField* begin(QWidget* over, QWidget* in, const QString& text, const QFont& font, std::function<void(const QString&)> done);
// The name a committed edit hands on, or empty when nothing changes.
QString changed(const QString& typed, const QString& old);
}  // namespace InlineRename
