// Controls whose feature is not built yet: disabled and greyed, saying what they wait for, and
// enabled the moment their hook is filled; and the walk that tells a dead control from one that
// acts.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPainter>
#include <QTest>

#include "App/Hook.h"
#include "Kit/ControlWalk.h"
#include "Kit/HoverBox.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"

namespace {
// A row painting itself white: a kit control without a disabled look of its own.
HoverRow* whiteRow(QWidget* parent) {
  auto* row = new HoverRow([] {}, [](QPainter& p, const QRectF& r, bool) { p.fillRect(r, Qt::white); }, parent);
  row->resize(40, 20);
  return row;
}
}  // namespace

TEST(WaitingControl, SaysWhatItWaitsForUntilItsHookIsFilled) {
  Hook<void()> maker;
  int runs = 0;
  SXButton b("New", "", SXButton::Style::plain, KitFont::system(13), 8, [&] {
    if (maker) maker();
  });
  b.resize(80, 32);
  b.show();
  b.setToolTip("Create one");
  b.waitFor([&] { return bool(maker); }, "Arrives with the maker");
  EXPECT_FALSE(b.isEnabled());
  EXPECT_FALSE(b.acts());
  EXPECT_EQ(b.toolTip(), "Arrives with the maker");
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(40, 16));
  QEnterEvent enter(QPointF(40, 16), QPointF(40, 16), QPointF(40, 16));
  QApplication::sendEvent(&b, &enter);
  EXPECT_FALSE(b.hover()) << "no hover look while disabled";

  // The owner changes its own tooltip meanwhile: the waiting text stays until the hook is filled.
  b.setToolTip("Create a new one");
  EXPECT_EQ(b.toolTip(), "Arrives with the maker");

  maker = [&] { ++runs; };
  EXPECT_TRUE(b.isEnabled()) << "enabled at once";
  EXPECT_TRUE(b.acts());
  EXPECT_TRUE(b.hover());
  EXPECT_EQ(b.toolTip(), "Create a new one");
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(40, 16));
  EXPECT_EQ(runs, 1);

  maker = nullptr;
  EXPECT_FALSE(b.isEnabled()) << "an emptied hook disables it again";
  EXPECT_EQ(b.waiting(), "Arrives with the maker");
}

TEST(WaitingControl, ABlockerNamesTheStepToTakeFirstAndTheOwnerRechecks) {
  Hook<void()> maker;
  bool sources = false;
  SXButton b("New", "", SXButton::Style::plain, KitFont::system(13), 8, [] {});
  b.waitFor([&]() -> std::optional<QString> {
    if (!maker) return "Arrives with the maker";
    if (!sources) return "Add a source first";
    return std::nullopt;
  });
  maker = [] {};
  EXPECT_EQ(b.toolTip(), "Add a source first");
  EXPECT_FALSE(b.isEnabled());
  sources = true;
  EXPECT_FALSE(b.isEnabled()) << "only a hook or a recheck asks again";
  b.recheck();
  EXPECT_TRUE(b.isEnabled());
  EXPECT_TRUE(b.toolTip().isEmpty());
}

TEST(WaitingControl, AControlWithoutItsOwnDisabledLookPaintsFaded) {
  QWidget host;
  host.resize(40, 20);
  HoverRow* row = whiteRow(&host);
  host.show();
  auto alpha = [&] {
    QImage img(row->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    row->render(&img);
    return qAlpha(img.pixel(20, 10));
  };
  EXPECT_EQ(alpha(), 255);
  row->waitFor([] { return false; }, "Arrives later");
  EXPECT_NEAR(alpha(), 0.45 * 255, 2);
}

TEST(ControlWalk, TellsEachControlFromADeadOne) {
  QWidget window;
  window.setObjectName("window");
  window.resize(400, 300);
  auto button = [&](const char* name, std::function<void()> act) {
    auto* b = new SXButton(name, "", SXButton::Style::plain, KitFont::system(13), 8, std::move(act), &window);
    b->setObjectName(name);
    return b;
  };
  button("acts", [] {});
  button("dead", {});
  button("waits", [] {})->waitFor([] { return false; }, "Arrives later");
  // Forced enabled while its hook is empty: the walk reads the hook, not the enabled flag.
  auto* forced = button("forced", [] {});
  forced->waitFor([] { return false; }, "Arrives later");
  forced->setEnabled(true);
  button("hidden", [] {})->hide();
  auto* panel = new QWidget(&window);
  panel->setObjectName("panel");
  auto* box = new HoverBox(6, panel);
  box->setObjectName("rename");
  auto* idle = new HoverBox(6, panel);
  idle->setObjectName("idle");
  box->onClick = [] {};
  window.show();

  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& e : ControlWalk::walk(&window)) got.emplace_back(e.path, e.verdict);
  std::vector<std::pair<std::string, std::string>> want{
      {"window/acts", "handler"},          {"window/dead", "enabled without a handler"},
      {"window/waits", "disabled"},        {"window/forced", "enabled without a handler"},
      {"window/hidden", "hidden"},         {"window/panel/rename", "handler"},
      {"window/panel/idle", "enabled without a handler"},
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(ControlWalk::line({"window/acts", "handler"}), "control: window/acts — handler");
}

TEST(ControlWalk, ListsTheItemsOfAnOpenMenu) {
  QMenu menu;
  menu.setObjectName("tileMenu");
  menu.addAction(new ClosureMenuItem("Heading", {}, &menu));
  menu.addAction(new ClosureMenuItem("Rename", [] {}, &menu));
  auto* later = new ClosureMenuItem("Edit layers…", [] {}, &menu);
  later->setEnabled(false);
  menu.addAction(later);
  menu.addSeparator();
  auto* named = new QAction("Scene 7", &menu);
  named->setData(QString("preview:7"));  // no switcher here: no scene 7
  menu.addAction(named);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& e : ControlWalk::walk(&menu)) got.emplace_back(e.path, e.verdict);
  std::vector<std::pair<std::string, std::string>> want{{"tileMenu/Heading", "disabled"},
                                                        {"tileMenu/Rename", "handler"},
                                                        {"tileMenu/Edit layers…", "disabled"},
                                                        {"tileMenu/Scene 7", "enabled without a handler"}};
  EXPECT_EQ(got, want);
}
