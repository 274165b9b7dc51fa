#pragma once
// The studio toolbar under the header: the title and the output status pill on the left, the
// strip of tool tiles in the middle, the recording time and the Start output and Go live buttons
// on the right. A tile shows only while something runs on its click: a handler its tool
// registered, a tile action of the toolbar, or a named action that exists.
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Kit/FlatView.h"
#include "Studio/Toolbar/OutputLook.h"

class BarActionButton;
class HdrIconView;
class HeaderText;
class QMouseEvent;
class Timer;
class ToolScroller;
class ToolTile;

class StudioToolbar : public FlatView {
  Q_OBJECT
 public:
  explicit StudioToolbar(QWidget* parent = nullptr);
  ~StudioToolbar() override;

  // Every toolbar that still exists, oldest first.
  static std::vector<StudioToolbar*> all();
  // After a tool registered or changed its handler: every toolbar re-syncs its tiles.
  static void registerTile(const QString& name, std::function<void()> run, std::function<bool()> isOn = {});
  // Go live with relays running ends the stream after this question (none: ends at once).
  static std::function<void(std::function<void()> end)>& askEndStream();

  ToolTile* tile(const QString& name) const;
  void syncTiles();
  void syncMixerTile();
  void refreshOutput();
  void refreshSoon();
  void layoutChildren() override;
  // Shows or runs the tile's menu below it.
  static void popTileMenu(const QString& name, ToolTile& tile);
  OutputLook::State outputState() const;
  // Go live: with relays, end the stream after the question; else start the output and go live
  // to the ready destinations (the Go live button and the checklist).
  void goLiveClick();

  HdrIconView* titleIcon;
  HeaderText* title;
  FlatView* status;
  FlatView* statusRing;
  FlatView* statusDot;
  HeaderText* statusText;
  std::vector<QWidget*> tools;
  ToolScroller* tools_;
  HeaderText* recT;
  BarActionButton* startBtn;
  BarActionButton* liveBtn;
  std::map<QString, std::function<void()>> toolActions;

 protected:
  void paint(QPainter& p) override;

 private:
  void wire();
  QString tileSig_;
  QString layoutSig_;
  bool refreshQueued_ = false;
  std::unique_ptr<Timer> recTimer_;
  std::unique_ptr<Timer> pulse_;
};
