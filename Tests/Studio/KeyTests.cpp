// The studio's own keys: which command each key makes in each view, Esc's rule, and what the
// view does with them.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "FreshSettings.h"
#include "Model/AppSettings.h"
#include "Studio/Header/HeaderBar.h"
#include "Studio/Header/ViewTab.h"
#include "Studio/Window/EscFilter.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Window/StudioKeys.h"
#include "Studio/Window/StudioView.h"

namespace {
std::string name(const StudioKeys::Command& c) {
  if (std::holds_alternative<StudioKeys::Take>(c)) return "take";
  if (std::holds_alternative<StudioKeys::Cut>(c)) return "cut";
  if (auto* p = std::get_if<StudioKeys::Preview>(&c)) return "preview " + std::to_string(p->number);
  if (auto* r = std::get_if<StudioKeys::Run>(&c)) return "run " + r->actionId;
  return "pass";
}
}  // namespace

TEST(StudioKeys, WhatEachKeyDoes) {
  struct Case {
    std::string key;
    bool streamer;
    std::string want;
  };
  const Case cases[] = {
      {"return", false, "take"},          {"shift+return", false, "cut"},    {"enter", false, "take"},
      {"return", true, "pass"},           {"3", false, "preview 3"},         {"9", false, "preview 9"},
      {"shift+3", false, "run template:3"}, {"ctrl+3", false, "pass"},       {"alt+l", false, "pass"},
      {"l", false, "run lower"},          {"a", false, "run mixer"},         {"shift+a", false, "pass"},
      {"a", true, "pass"},                {"esc", false, "pass"},
  };
  for (const auto& c : cases) {
    auto in = StudioKeys::parse(c.key);
    ASSERT_TRUE(in) << c.key;
    EXPECT_EQ(name(StudioKeys::decide(*in, c.streamer)), c.want) << c.key << (c.streamer ? " in the Streamer view" : "");
  }
  EXPECT_FALSE(StudioKeys::parse("hyper+q"));
  EXPECT_FALSE(StudioKeys::parse(""));
}

TEST(StudioKeys, TheNumberRowIsKnownByItsPlaceAndTheKeypadByItsText) {
  // Shift+3 types "#" on many layouts: the X key code (12) still says "3".
  QKeyEvent shifted(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ShiftModifier, 12, 0, 0, "#");
  EXPECT_EQ(name(StudioKeys::decide(StudioKeys::from(shifted), false)), "run template:3");
  QKeyEvent row(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, 12, 0, 0, "3");
  EXPECT_EQ(name(StudioKeys::decide(StudioKeys::from(row), false)), "preview 3");
  QKeyEvent pad(QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier, 89, 0, 0, "3");
  EXPECT_EQ(name(StudioKeys::decide(StudioKeys::from(pad), false)), "preview 3");
  QKeyEvent shiftPad(QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier | Qt::ShiftModifier, 89, 0, 0, "3");
  EXPECT_EQ(name(StudioKeys::decide(StudioKeys::from(shiftPad), false)), "pass") << "Shift+3 on the keypad is no template";
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, 104, 0, 0);
  EXPECT_EQ(name(StudioKeys::decide(StudioKeys::from(enter), false)), "cut");
}

TEST(EscFilter, TakesEscOnlyWhenNothingElseWantsIt) {
  struct Case {
    bool mainWindow, modifiers, typing, dialog, studio, takes;
  };
  const Case cases[] = {
      {true, false, false, false, true, true},   {false, false, false, false, true, false}, {true, true, false, false, true, false},
      {true, false, true, false, true, false},   {true, false, false, true, true, false},   {true, false, false, false, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscFilter::takes(c.mainWindow, c.modifiers, c.typing, c.dialog, c.studio), c.takes)
        << c.mainWindow << c.modifiers << c.typing << c.dialog << c.studio;
}

TEST(StudioView, SwitchingViewsMovesTabsToolbarAndMixer) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  std::vector<std::string> seen;
  view.onViewChange = [&](const std::string& v) { seen.push_back(v); };
  view.showView("streamer");
  EXPECT_EQ(view.view, "streamer");
  EXPECT_TRUE(view.header->streamerBtn->active);
  EXPECT_FALSE(view.mixer->isVisible());
  EXPECT_FALSE(view.pgm->isVisible());
  EXPECT_TRUE(view.streamer->isVisible());
  EXPECT_FALSE(view.keyDown(*StudioKeys::parse("a"))) << "keys go on in the Streamer view";
  view.header->studioBtn->click();
  EXPECT_EQ(view.view, "studio");
  EXPECT_TRUE(view.mixer->isVisible());
  view.showView("nonsense");
  EXPECT_EQ(view.view, "studio");
  EXPECT_EQ(seen, (std::vector<std::string>{"streamer", "studio"}));
  EXPECT_EQ(AppSettings::shared().value({"startView"}), "studio") << "the next start opens the view shown last";
  AppSettings::shared().remove({"startView"});
}
