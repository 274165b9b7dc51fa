#pragma once
// One source of the show in the sources card: grip, live thumbnail, name, and a status line
// (kind icon, status dot, kind or status text) or a time code, with picture-settings and remove
// buttons that show while the pointer is over the row. The card makes the rows from source
// values and rebuilds them on every change; a row never edits its own copy. It reports drags
// (global screen points), right clicks and the remove button through closures, and renames its
// source itself on a double click. One shared ticker keeps the visible rows' status current.
#include <QPointer>
#include <functional>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "Kit/KitView.h"
#include "Model/Source.h"
#include "Studio/Sources/SourceKinds.h"

class QLineEdit;
class QelIconButton;
class VctlButton;

class SourceRow : public KitView {
  Q_OBJECT
 public:
  enum class Phase { began, moved, ended };
  // Kinds with a picture-settings button.
  static const std::set<std::string>& lookTypes();

  SourceRow(const Source& source, bool inFolder, QWidget* parent = nullptr);
  ~SourceRow() override;

  const bool inFolder;
  const std::string sourceId;
  const Source spec;
  std::function<void(Phase, QPointF global)> onDrag;
  std::function<void(QContextMenuEvent*)> onMenu;
  std::function<void()> onRemove;

  void setDropInto(bool on);
  bool dropInto() const { return dropInto_; }
  // Brings the status line and time code up to date from the engine.
  void refresh();
  // For video and picture sources: whether the file is gone; refreshes when that changed.
  void checkFile();
  // Starts renaming in place; `done` gets a new, trimmed, non-empty, changed name.
  void beginRename(std::function<void(const std::string&)> done);
  // One engine edit: the first source with the id gets the name (its raw keys stay).
  static void renameSource(const std::string& id, const std::string& name);
  // The buttons of an overlay source by its kind (scores, clock, verses, pictures).
  struct Control {
    QString title, tip;
    std::function<void()> action;
  };
  static std::vector<Control> overlayControls(const Source& source);
  // Whether the picture-settings button shows the accent (the look that counts is not neutral).
  bool lookTinted() const { return tinted_; }

  // The row paints its texts, status dot, kind icon and grip itself: a card of a hundred rows
  // is rebuilt on every show change, and a widget per text would cost the most of it.
  QWidget* thumb = nullptr;
  // The inline controls (play, restart, loop; slide steps; edit); empty for kinds without.
  std::vector<VctlButton*> vctl;
  bool controlsShown() const;
  QelIconButton* pic = nullptr;
  QelIconButton* trash = nullptr;
  SourceKinds::Status shown;
  std::string timeCode;
  // The name as drawn in the text column now.
  QString shownName() const;
  bool hover = false;
  bool fileMissing = false;

  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setHover(bool on);
  void visibilityChanged();
  QRectF nameFrame() const;
  void makeControls();
  void syncControls();
  double textX() const;
  double textW() const;
  bool tintFor(const Source& source) const;
  bool dropInto_ = false;
  bool tinted_ = false;
  int64_t lastFrames_ = -1;
  std::optional<QPointF> downAt_;
  bool dragging_ = false;
  bool second_ = false;
  QPointer<QLineEdit> renaming_;
  std::string kindIcon_;
  mutable QString cutName_;
  mutable double cutWidth_ = -1;
};

// The one timer that refreshes every visible row about three times a second, and checks the
// files of video and picture rows again when the application becomes active.
class SourceRowTicker {
 public:
  static SourceRowTicker& shared();
  void add(SourceRow* row);
  void remove(SourceRow* row);
  // Starts or stops the timer to match the registered rows.
  void sync();
  bool running() const;
  size_t rows() const { return rows_.size(); }

 private:
  SourceRowTicker();
  void tick();
  std::set<SourceRow*> rows_;
  struct Impl;
  Impl* impl_;
};
