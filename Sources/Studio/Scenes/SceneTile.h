#pragma once
// One cell of the scenes card: a scene's live picture with its number, name and tally ring, or
// an empty placeholder that stands for a scene not made yet. It turns mouse input into six
// callbacks the card handles; drags are followed on plain mouse events (press, a move of more
// than 5 points, release), so no nested drag loop runs.
#include <QPointF>
#include <QPointer>
#include <functional>
#include <optional>

#include "Kit/KitView.h"
#include "Model/Scene.h"

class ChipView;
class EditPencil;
class PlaylistCount;
class TallyRing;
class ThinLabel;

class SceneTile : public KitView {
  Q_OBJECT
 public:
  enum class DragPhase { began, moved, ended };
  // A scene tile.
  SceneTile(const Scene& scene, int index, bool inFolder, const std::optional<QString>& shownName = std::nullopt,
            QWidget* parent = nullptr);
  // A placeholder tile; `waiting` says why it cannot make a scene now (empty: it can).
  SceneTile(int ghostIndex, bool first, const QString& waiting, bool noSources, QWidget* parent = nullptr);
  ~SceneTile() override;
  // Leaves the grid: hidden at once, deleted on the next turn (it may be in its own handler).
  void retire();

  std::function<void()> onClick, onDoubleClick, onEdit;
  std::function<void(QPoint globalPos)> onMenu;
  std::function<void(const QString&)> onRename;
  std::function<void(DragPhase, QPointF windowPoint)> onDrag;

  std::string sceneId;
  bool ghost = false, ghostFirst = false, ghostOff = false;
  QString ghostLabel;
  bool isPlaylist = false, staged = false;
  int itemCount = 0;
  bool hover = false, tallied = false, pgm = false, dragging = false;
  QRectF base;
  std::optional<QPointF> downAt;

  // The ring reaches 20 points past the picture, so it lives beside the tile in the grid.
  QPointer<TallyRing> ring;
  ChipView* badge = nullptr;
  ChipView* stg = nullptr;
  EditPencil* editBtn = nullptr;
  PlaylistCount* count = nullptr;
  ThinLabel* num = nullptr;
  ThinLabel* name = nullptr;
  // The live picture (none without an engine: the tile paints an empty well).
  QWidget* thumb = nullptr;

  bool dropInto() const { return dropInto_; }
  void setDropInto(bool on);
  bool srcDrop() const { return srcDrop_; }
  void setSrcDrop(bool on);
  // Tally from the program and preview scene ids.
  void refresh(const std::string& programId, const std::string& previewId);
  void updateRing();
  void beginRename();
  // The name's hit area for a double-click, in the tile's points.
  QRectF nameHit() const;
  void layoutChildren() override;
  bool ownsClicks() const override { return true; }
  bool acts() const override { return bool(onClick); }

 protected:
  void paint(QPainter& p) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void build(const QString& numText);
  void lift();
  void syncRing();
  void paintGhost(QPainter& p, const QRectF& t);
  void paintThumb(QPainter& p, const QRectF& t);
  bool dropInto_ = false;
  bool srcDrop_ = false;
  int clicks_ = 0;
};
