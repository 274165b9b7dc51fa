#pragma once
// The left rail of the Studio view: a fold button, one button per rail row (a side panel, or a
// launcher that opens a sheet), then Settings and Help. It keeps the sources badge and the
// graphics and people dots current itself every half second; the main view sets the rest.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "App/Hook.h"
#include "Kit/FlatView.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Rail/RailButton.h"

class RailView : public FlatView {
  Q_OBJECT
 public:
  explicit RailView(QWidget* parent = nullptr);
  static RailView* shared();

  // Marks the open panel (none: no panel) and turns the fold button.
  void show(const std::optional<std::string>& panel);
  void setBadge(const std::string& id, std::optional<int> count, bool hot);
  void setDot(const std::string& id, std::optional<RailButton::Dot> dot);
  // The half-second refresh: dots and the sources badge.
  void refresh();
  void layoutChildren() override;

  std::vector<RailButton*> buttons;
  RailButton* fold = nullptr;
  FlatView* sep = nullptr;
  RailButton* settingsBtn = nullptr;
  RailButton* helpBtn = nullptr;
  std::optional<std::string> panel;
  std::function<void(const std::optional<std::string>&)> onSelect;
  // Filled by the settings drawer when it lands; Settings waits for it.
  Hook<void()> onSettings;
  // Whether someone is in a meeting (the people dot); filled by the meeting clients.
  static std::function<bool()>& inMeeting();

 private:
  Timer dotTimer_;
};
