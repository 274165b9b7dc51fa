#pragma once
// The strip across the top of the main window: logo and name, the show pill, the Studio and
// Streamer tabs, the Fusion/Focus switch, the status chips, the time on air, and the activity
// and settings buttons. It follows the output and the stream mute itself; a one-second tick
// advances the time on air and, while they change by themselves, the chips.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/Hook.h"
#include "Kit/FlatView.h"

class FusionButton;
class HeaderChips;
class HeaderIconButton;
class HeaderTools;
class HeaderText;
class ShowPill;
class Timer;
class ViewTab;

class HeaderBar : public FlatView {
  Q_OBJECT
 public:
  explicit HeaderBar(QWidget* parent = nullptr);
  ~HeaderBar() override;

  // The show's display name; empty reads "Untitled show".
  void setShow(const std::string& name);
  // Marks the tab of "studio" or "streamer" active.
  void setViewTab(const std::string& view);
  void layoutChildren() override;
  // Redraws the chips, and lays the header out again when their width changed.
  void refreshChips();
  void showAirTime();
  // "HH:MM:SS" on air since the earliest of `starts` (0 without any, or when in the future).
  static QString airTime(const std::vector<double>& starts, double now);

  std::function<void(const std::string& view)> onViewTab;
  // Filled by the settings drawer and the activity list when they land; the gear and the list
  // button wait for them.
  Hook<void()> onSettings;
  Hook<void()> onActivity;

  KitView* logo = nullptr;
  HeaderText* brand = nullptr;
  ShowPill* showPill = nullptr;
  FlatView* seg = nullptr;
  ViewTab* studioBtn = nullptr;
  ViewTab* streamerBtn = nullptr;
  FusionButton* fusion = nullptr;
  FlatView* chips = nullptr;
  HeaderChips* chipRow = nullptr;
  HeaderText* clock = nullptr;
  FlatView* clockL = nullptr;
  FlatView* clockR = nullptr;
  HeaderTools* hdrTools = nullptr;
  HeaderIconButton* menuBtn = nullptr;
  HeaderIconButton* gear = nullptr;
  FlatView* bottomLine = nullptr;

 private:
  std::unique_ptr<Timer> timer_;
  double chipsW_ = -1;
};
