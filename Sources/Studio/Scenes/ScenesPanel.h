#pragma once
// The Studio view's scenes card: a scrolling grid of scene tiles with tally, playlists shown as
// folder tiles that open in place, the Streamer scene beside the ordinary scenes when asked,
// placeholders up to a minimum, and a header with the title, two count chips and small buttons.
// Every change of the show is one engine edit; the tiles are rebuilt only when the signature of
// what the grid lists changes (never while the card's own menu or question is up), and tally
// alone is refreshed on every other engine change.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "App/Hook.h"
#include "Kit/FlatView.h"
#include "Model/Studio.h"
#include "Studio/Scenes/SceneTile.h"

class ChipView;
class Engine;
class HoverBox;
class QelIconButton;
class QScrollArea;
class ThinLabel;

class ScenesPanel : public FlatView {
  Q_OBJECT
 public:
  explicit ScenesPanel(Engine* engine, QWidget* parent = nullptr);
  // The last panel made, or null.
  static ScenesPanel* current();
  // The Streamer scene's id from the settings ("ui" → "call" → "sceneId"), empty when unset.
  static std::string callId();

  // The scenes the grid lists, in grid order.
  std::vector<Scene> shown() const;
  // The text that changes whenever what `reload` shows changes.
  std::string signature() const;
  void reload();
  void studioChanged();
  // Tally of every tile from the engine's program and preview.
  void refreshTally();
  void layoutChildren() override;
  // Points at the card's bottom that a view floating over it (the getting-started checklist)
  // covers: the grid keeps that much room below its last row, so no slot hides under it.
  void setBottomInset(double points);
  double bottomInset() const { return bottomInset_; }

  // Operations that change the show (one engine edit each).
  void closePlaylist(const std::string& id);
  void dissolvePlaylist(const std::string& id);
  void deleteScene(const Scene& scene);
  void hideStreamerScene();
  void toggleStreamerScene();
  void renameFolderTitle();
  void renameScene(const std::string& id, const QString& name);
  void mergeScenes(const std::string& drag, const std::string& onto);
  // A source dropped on a scene (none: on a placeholder, a new scene); the notice shown, if any.
  std::optional<std::string> dropSource(const std::string& sourceId, const std::optional<std::string>& sceneId);
  // Highlights the tile under a window point for a dragged source; whether a tile is hit.
  bool sourceDrag(const std::optional<QPointF>& windowPoint, const std::string& sourceId);
  // A source row released over the grid; true when it landed on a tile.
  bool sourceDrop(const QPointF& windowPoint, const std::string& sourceId);
  SceneTile* sourceTile(const QPointF& windowPoint) const;
  // The window centre of a scene's tile (none: the first placeholder).
  std::optional<QPointF> tileWindowPoint(const std::optional<std::string>& sceneId) const;
  // The titles of a tile's context menu, in order.
  std::vector<std::string> menuTitles(const Scene& scene) const;
  void dragTile(SceneTile* tile, SceneTile::DragPhase phase, QPointF windowPoint);

  // Seams filled by the panels that own them: the scene editor, the new-scene dialog, the
  // playlist timing dialog (the buttons that open them wait for them), and the app-wide question
  // (message, informative text, button; the answer comes later).
  static Hook<void(const std::string& sceneId)>& openEditor();
  static Hook<void()>& newScene();
  static Hook<void(const std::string& playlistId)>& openTiming();
  using Confirm = std::function<void(const QString& message, const QString& info, const QString& button, std::function<void(bool)> answer)>;
  static Confirm& confirm();

  Engine* engine = nullptr;
  ThinLabel* title = nullptr;
  ChipView* count = nullptr;
  ChipView* total = nullptr;
  QelIconButton* back = nullptr;
  QelIconButton* newBtn = nullptr;
  QelIconButton* timingBtn = nullptr;
  QelIconButton* playBtn = nullptr;
  QelIconButton* streamerBtn = nullptr;
  bool streamerOn = false;
  HoverBox* titleHit = nullptr;
  ThinLabel* emptyHint = nullptr;
  QScrollArea* scroll = nullptr;
  FlatView* band = nullptr;
  KitView* grid = nullptr;
  KitView* dropBar = nullptr;
  std::vector<QPointer<SceneTile>> tiles;
  std::optional<std::string> openFolder;
  struct Drag {
    QPointer<SceneTile> tile, target;
    bool into = false, after = false;
  };
  std::optional<Drag> drag;
  std::string sig;
  std::string ghostKey;
  QPointer<SceneTile> srcDropTile;
  std::optional<bool> autoConfirm;
  // A menu or question of the panel is up: rebuilds wait for it.
  int busy = 0;
  bool reloadDue = false;
  // Rebuilds so far (tests and the benchmark read it).
  long reloads = 0;

 private:
  double bottomInset_ = 0;
  const Studio* studio() const;
  void edit(const std::function<void(Studio&)>& change);
  void wireTile(SceneTile* tile, const Scene& scene);
  void openPlaylist(const std::string& id);
  void tileMenu(const Scene& scene, SceneTile* tile, QPoint at);
  void ask(const QString& message, const QString& info, const QString& button, std::function<void()> yes);
  void syncGhosts(int columns, int rowsFit);
  void reorder(SceneTile* dragged, SceneTile* target, bool after);
  QPointF toGrid(QPointF windowPoint) const;
  QRectF tileFrame(const SceneTile* tile) const;
};
