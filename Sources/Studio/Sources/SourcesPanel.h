#pragma once
// The Studio view's sources card: the on-program strip above a card that lists the show's
// sources, one row per source, grouped under folder rows, with an add button (the add-source
// popover) and a close button. It keeps its own copy of the studio and rebuilds its rows from
// it: every change of one main-queue turn costs one rebuild, and a change while the card is
// hidden or covered by a sheet or dialog only marks the list stale until it can be seen again.
// The list editing (drags, menus, folders, removing) lives in SourcesPanelEdit.cpp.
#include <QPointer>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kit/FlatView.h"
#include "Model/Studio.h"
#include "Studio/Sources/SourceRow.h"

class FolderRow;
class LiveStrip;
class QContextMenuEvent;
class QScrollArea;
class QelIconButton;
class SXLabel;

class SourcesPanel : public FlatView {
  Q_OBJECT
 public:
  explicit SourcesPanel(QWidget* parent = nullptr);
  ~SourcesPanel() override;
  // The one panel of the window, or null.
  static SourcesPanel* current();

  // Names of closed folders for this run (a name closes every folder of that name).
  static std::set<std::string>& shut();
  // Called with the id of every source the card removed, so holders of the id let go of it.
  static std::vector<std::function<void(const std::string&)>>& onRemoved();

  // Takes a new studio value, installs the engine watch once and rebuilds at once.
  void load(const Studio& studio);
  void rebuild();
  // The engine's studio changed: the rail badge at once, one rebuild on the main queue.
  void studioChangedSoon();
  int count() const;
  void layoutChildren() override;

  // List editing (SourcesPanelEdit.cpp).
  void setFolder(const std::vector<std::string>& ids, const std::string& name);
  void drag(SourceRow* row, SourceRow::Phase phase, QPointF global);
  void rowMenu(const Source& source, QPoint global, SourceRow* row);
  void folderMenu(const std::string& name, const std::vector<std::string>& ids, QPoint global);
  void renameFolder(const std::string& name, QWidget* over);
  void remove(const Source& source);
  static void setUseIn(const Source& source, const std::string& side);

  std::function<void()> onClose;

  Studio studio;
  FlatView* card = nullptr;
  LiveStrip* strip = nullptr;
  SXLabel* title = nullptr;
  QelIconButton* add = nullptr;
  QelIconButton* close = nullptr;
  QScrollArea* scroll = nullptr;
  FlatView* list = nullptr;
  SXLabel* hint = nullptr;
  FlatView* dropLine = nullptr;
  std::vector<QPointer<QWidget>> rows;
  std::vector<FlatView*> guides;
  bool rebuildPending = false;
  bool rebuildStale = false;
  long rebuilds = 0;

  struct DragState {
    QPointer<SourceRow> row;
    QPointer<QWidget> target;
    int mode = 0;  // 0 before the target, 1 after it, 2 into it
  };
  std::optional<DragState> dragState;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void watch();
  void launchSwitches();
  void toggleFolder(const std::string& name);
  SourceRow* addSourceRow(const Source& source, bool inFolder);
  void layoutList(double w, double listViewH);
  void clearDropTarget();
  bool watching_ = false;
  std::optional<std::string> toggled_;
};
