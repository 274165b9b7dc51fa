// The screen picker: names and memos of the choices, what is offered, and one answer a pick.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <cstdlib>

#include "Studio/Screen/ScreenPicker.h"

namespace {
using Kind = ScreenPicker::Choice::Kind;
ScreenCapture::Window window(std::string title, std::string app, uint32_t pid = 7) {
  ScreenCapture::Window w;
  w.id = 42, w.title = std::move(title), w.app = std::move(app), w.width = 640, w.height = 480, w.pid = pid;
  return w;
}
const std::vector<ScreenCapture::Display> kDisplays = {{101, "HDMI-1", 0, 0, 1920, 1080}, {102, "DP-2", 1920, 0, 1280, 1024}};
}  // namespace

TEST(ScreenPicker, ChoicesAreNamedAndRememberedByWhatFindsThemAgain) {
  struct Row {
    ScreenPicker::Choice choice;
    std::string name;
    nlohmann::json memo;
  } rows[] = {
      {{Kind::window, {}, window("Notes — draft", "Editor")}, "Notes — draft", {{"kind", "window"}, {"app", "Editor"}, {"title", "Notes — draft"}}},
      {{Kind::window, {}, window("", "Editor")}, "Editor", {{"kind", "window"}, {"app", "Editor"}, {"title", ""}}},
      {{Kind::window, {}, window("", "")}, "Window", {{"kind", "window"}, {"app", ""}, {"title", ""}}},
      {{Kind::window, {}, window(std::string(60, 'x'), "Editor")}, std::string(40, 'x'),
       {{"kind", "window"}, {"app", "Editor"}, {"title", std::string(60, 'x')}}},
      {{Kind::app, {}, window("Notes", "Editor")}, "Editor", {{"kind", "app"}, {"app", "Editor"}}},
      {{Kind::display, kDisplays[1], {}}, "DP-2", {{"kind", "display"}, {"displayId", 102}}},
      {{Kind::display, {999, "gone", 0, 0, 10, 10}, {}}, "Screen", {{"kind", "display"}, {"displayId", 999}}},
  };
  for (const Row& r : rows) {
    auto picked = ScreenPicker::describe(r.choice, kDisplays);
    EXPECT_EQ(picked.name, r.name);
    EXPECT_EQ(picked.memo, r.memo) << r.name;
  }
}

TEST(ScreenPicker, OffersDisplaysOtherProgramsWindowsAndEachAppOnce) {
  auto all = ScreenPicker::choices(kDisplays, {window("Mine", "Varnlight", 55), window("A", "Editor"), window("B", "Editor"), window("C", "Viewer")}, 55);
  std::vector<std::string> names;
  for (const auto& c : all) names.push_back(ScreenPicker::describe(c, kDisplays).name);
  EXPECT_EQ(names, (std::vector<std::string>{"HDMI-1", "DP-2", "A", "B", "C", "Editor", "Viewer"}));
}

TEST(ScreenPicker, EachPickIsAnsweredOnceAndALaterPickReplacesTheCaller) {
  auto& picker = ScreenPicker::shared();
  int first = 0, second = 0;
  std::optional<ScreenPicker::Picked> got;
  picker.pick([&](auto) { ++first; });
  ASSERT_TRUE(picker.dialog());
  picker.pick([&](auto p) {
    ++second;
    got = p;
  });
  picker.answer(0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->memo["kind"], "display");
  EXPECT_FALSE(picker.dialog());
  picker.answer(-1);  // nobody waits: nothing is called
  EXPECT_EQ(second, 1);

  int cancels = 0;
  picker.pick([&](auto p) { cancels += p ? 100 : 1; });
  picker.dialog()->reject();
  EXPECT_EQ(cancels, 1);
  if (const char* dir = std::getenv("VL_SNAPSHOT_DIR")) {
    picker.pick([](auto) {});
    picker.dialog()->grab().save(QString(dir) + "/screen-picker.png");
    picker.answer(-1);
  }
}

TEST(ScreenPicker, InAWaylandSessionOnlyTheKindIsChosenHere) {
  const char* before = std::getenv("WAYLAND_DISPLAY");
  std::string kept = before ? before : "";
  ::setenv("WAYLAND_DISPLAY", "wayland-test", 1);
  auto& picker = ScreenPicker::shared();
  std::vector<std::optional<ScreenPicker::Picked>> got;
  for (int row : {0, 1}) {
    picker.pick([&](auto p) { got.push_back(p); });
    ASSERT_TRUE(picker.dialog());
    picker.answer(row);
  }
  if (before) ::setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
  else ::unsetenv("WAYLAND_DISPLAY");
  ASSERT_EQ(got.size(), 2u);
  ASSERT_TRUE(got[0] && got[1]);
  EXPECT_EQ(got[0]->name, "Screen");
  EXPECT_EQ(got[0]->memo["kind"], "display");
  EXPECT_EQ(got[1]->name, "Window");
  EXPECT_EQ(got[1]->memo["kind"], "window");
}
