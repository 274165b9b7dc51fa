#pragma once
// The getting-started card in the bottom left corner of the studio window: add a source, add a
// destination, go live. Each step is judged from the live state every second; a pending step
// takes the user where it is done. The header collapses the card to one line with a progress
// chip; the close button, or all three steps done, hides it for good (the latter with a toast).
// With --checklist the card keeps its state in memory only and stays when everything is done.
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Hook.h"
#include "Kit/FlatView.h"
#include "Output/Settings/Destination.h"

class HoverRow;
class SXButton;
class StudioView;
class Timer;

class Checklist : public FlatView {
  Q_OBJECT
 public:
  explicit Checklist(StudioView* studio);
  ~Checklist() override;

  struct Step {
    std::string key, label, help;
    bool done = false;
    std::function<void()> run;
    // A step that takes the user to a place not built yet waits for it: its row is disabled,
    // saying so, until `ready` says yes.
    std::function<bool()> ready = {};
    QString waiting = {};
  };
  // What the steps are judged from.
  struct Facts {
    int sources = 0;
    bool running = false;
    int relays = 0;
    std::vector<Destination> destinations;
    bool wentLive = false;
  };
  // Whether a destination completes the second step: enabled, and a stream key, or a server of
  // its own on a platform that has none to offer.
  static bool destinationReady(const Destination& d);
  static std::array<bool, 3> judge(const Facts& facts);
  // "n of 3".
  static QString chip(const std::vector<Step>& steps);

  // Re-judges the steps and shows, updates or removes the card.
  void refresh();
  void place();
  // The checklist flags: from memory with --checklist, else the settings' "checklist".
  nlohmann::json flags() const;
  void setFlag(const std::string& key, bool value);

  static bool& forced();
  static nlohmann::json& forcedFlags();
  // The sources the sources panel lists (the show's sources until that panel lands).
  static std::function<int()>& sourceCount();
  // The settings drawer's destinations page, filled when the drawer lands.
  static Hook<void()>& openDestinations();

  const std::vector<Step>& steps() const { return steps_; }
  const std::vector<HoverRow*>& rows() const { return rows_; }
  HoverRow* header = nullptr;
  SXButton* closeBtn = nullptr;

 protected:
  void layoutChildren() override { place(); }

 private:
  std::vector<Step> makeSteps();
  void rebuildRows(bool collapsed);
  void stop();
  QPointer<StudioView> studio_;
  std::unique_ptr<Timer> timer_;
  std::string key_;
  std::vector<Step> steps_;
  std::vector<HoverRow*> rows_;
};
