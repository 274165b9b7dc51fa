#include <gtest/gtest.h>

#include <QCloseEvent>

#include "Program/Shell/MainWindow.h"
#include "Program/Shell/StatusItem.h"
#include "Support/TestSupport.h"

TEST(MainWindow, ScriptedSizes) {
  const std::pair<const char*, QSize> cases[] = {
      {"1280X720", {1280, 720}}, {"300x720", {1440, 900}}, {"1280x720x2", {1440, 900}}, {"800x600", {800, 600}}};
  for (const auto& [text, size] : cases) {
    MainWindow w;
    w.applySize(text);
    EXPECT_EQ(w.size(), size) << text;
  }
}

TEST(MainWindow, ClosingAsksTheQuitPathAndFollowsShowing) {
  MainWindow w;
  int closes = 0, changes = 0;
  w.onClose = [&] { ++closes; };
  w.onShowingChanged = [&] { ++changes; };
  EXPECT_FALSE(w.showing());
  w.show();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return w.showing(); }));
  EXPECT_GT(changes, 0);
  w.close();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(w.isVisible());  // the quit path decides, not the window
  w.showMinimized();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return !w.showing(); }));
}

TEST(StatusItem, NeverInATestRun) {
  StatusItem::install();
  EXPECT_FALSE(StatusItem::installed());
  StatusItem::refresh();  // nothing to refresh
  StatusItem::host().relays = [] { return 2; };
  StatusItem::host().live = [] { return 1; };
  StatusItem::host().muted = [] { return false; };
  EXPECT_EQ(StatusMenu::statusLine(StatusItem::state()), "On air · 1/2 destinations");
  StatusItem::host() = {};
}

TEST(MainWindow, RememberedFrameCountsOnlyWithItsTopOnAScreen) {
  const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  struct Case {
    QRect frame;
    bool usable;
  };
  const Case cases[] = {
      {QRect(100, 100, 1440, 900), true},     {QRect(2000, 50, 1100, 700), true},   {QRect(100, 1060, 1440, 900), false},
      {QRect(5000, 100, 1440, 900), false},   {QRect(100, -20, 1440, 900), false},  {QRect(1000, 100, 1440, 900), true},
      {QRect(-1400, 100, 1440, 900), false},
  };
  for (const auto& c : cases) EXPECT_EQ(MainWindow::titleOnScreen(c.frame, screens), c.usable) << c.frame.x() << "," << c.frame.y();
}
