#pragma once
// The switching column between Preview and Program: CUT, AUTO, the T-bar, the transition
// picker, the duration slider with its seconds label, and the stinger button while the
// transition is a stinger. It starts cuts, takes and hand mixes on one engine, writes the
// engine's transition type and length, and follows the running transition every frame.
#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "Kit/FlatView.h"

class Engine;
class SXButton;
class SXLabel;
class SliderView;
class StingerButton;
class TBarView;
class TransitionSelect;


class TransitionColumn : public FlatView {
  Q_OBJECT
 public:
  explicit TransitionColumn(Engine* engine, QWidget* parent = nullptr);

  SXButton* cutBtn = nullptr;
  SXButton* autoBtn = nullptr;
  TBarView* tbar = nullptr;
  TransitionSelect* picker = nullptr;
  SliderView* dur = nullptr;  // tenths of a second, 1…30
  SXLabel* durLabel = nullptr;
  StingerButton* stingerBtn = nullptr;
  Engine* engine;

  // Opens the stinger chooser for the button; set at start-up when the stinger dialog exists.
  static std::function<void(QWidget* anchor)>& openStinger();

  // Brings every control in line with the engine (on construction and when the show reloads).
  void sync();
  // Each engine frame: the T-bar and AUTO follow the running transition.
  void frameTick();
  void syncStinger();
  void chooseStinger();
  void layoutChildren() override;
  // The stinger menu while it is open.
  QPointer<QMenu> stingerMenu;

 private:
  void setSeconds(double tenths);
  std::string tbarProgram_;  // the program when the T-bar last moved
};
