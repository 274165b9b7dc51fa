// The detached windows: remembered frames read back safely and used only where they can be
// reached, and the scenes card's trip into its own window and back.
#include <gtest/gtest.h>

#include <QScreen>
#include <QCoreApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTest>

#include "Platform/Dispatch/Clock.h"

#include "FreshSettings.h"
#include "Model/AppSettings.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Window/MixerWindow.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Window/PopOutLayout.h"
#include "Studio/Window/ScenesPopOut.h"
#include "Studio/Window/StudioView.h"

TEST(PopOutLayout, FrameTextReadsBackOnlyWhenWellFormed) {
  EXPECT_EQ(PopOutLayout::parseFrame(PopOutLayout::frameText(QRect(-40, 12, 900, 420))), QRect(-40, 12, 900, 420));
  EXPECT_EQ(PopOutLayout::parseFrame("{{10.4, 20}, {300, 200.6}}"), QRect(10, 20, 300, 201));
  for (const char* bad : {"", "{{1, 2}, {3}}", "{{nan, 2}, {3, 4}}", "{{inf, 2}, {3, 4}}", "{{1e300, 2}, {3, 4}}", "{{1, 2}, {-3, 4}}",
                          "{{a, b}, {c, d}}", "1 2 3 4"})
    EXPECT_FALSE(PopOutLayout::parseFrame(bad)) << bad;
}

TEST(PopOutLayout, ARememberedFrameCountsWhereItsTitleBarCanBeReached) {
  const std::vector<QRect> screens{QRect(0, 0, 1440, 900)};
  const QSize minimum(420, 300);
  struct Case {
    const char* name;
    std::optional<QRect> frame;
    bool whole;
    bool used;
  } cases[] = {
      {"nothing remembered", std::nullopt, false, false},
      {"inside", QRect(100, 100, 900, 420), false, true},
      {"smaller than the minimum", QRect(100, 100, 400, 420), false, false},
      {"partly off the bottom", QRect(100, 700, 900, 420), false, true},
      {"partly off, in a test run", QRect(100, 700, 900, 420), true, false},
      {"only its lower part on screen", QRect(100, -400, 900, 420), false, false},
      {"on a screen no longer there", QRect(2000, 100, 900, 420), false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PopOutLayout::usable(c.frame, minimum, screens, c.whole).has_value(), c.used) << c.name;
}

TEST(ScenesPopOut, TheCardGoesOutAndComesBackBelowTheMixer) {
  freshSettings();
  AppSettings::shared().remove({"ui", "studioLayout"});
  QWidget main;
  auto* view = new StudioView(&main);
  main.resize(1440, 900);
  view->resize(1440, 900);
  main.show();
  ScenesPopOut::detach();
  QWidget* w = ScenesPopOut::window();
  ASSERT_TRUE(w);
  EXPECT_EQ(view->scenes->window(), w);
  EXPECT_TRUE(view->scenesDetached);
  EXPECT_EQ(view->scenes->radius(), 0);
  EXPECT_EQ(w->size(), QSize(900, 420)) << "nothing remembered: the default size";
  EXPECT_EQ(PopOutLayout::get("scenesOut"), true);
  ScenesPopOut::detach();
  EXPECT_EQ(ScenesPopOut::window(), w) << "a second detach changes nothing";

  view->showView("streamer");
  EXPECT_FALSE(w->isVisible()) << "the window steps aside in the Streamer view";
  view->showView("studio");
  EXPECT_TRUE(w->isVisible());

  w->close();
  EXPECT_FALSE(ScenesPopOut::window());
  EXPECT_EQ(view->scenes->parentWidget(), view);
  EXPECT_FALSE(view->scenesDetached);
  EXPECT_EQ(view->scenes->radius(), 16);
  EXPECT_TRUE(view->scenes->isVisible());
  auto kids = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  QStringList names;
  for (auto* k : kids) names << QString(k->metaObject()->className()) + ":" + k->objectName();
  EXPECT_EQ(kids.indexOf(static_cast<QWidget*>(view->scenes)) + 1, kids.indexOf(view->mixer)) << "directly below the mixer card " << names.join(" ").toStdString();
  EXPECT_EQ(PopOutLayout::get("scenesOut"), false);
  EXPECT_TRUE(PopOutLayout::get("scenesWin").is_string()) << "the frame is remembered when it closes";
}

TEST(ScenesPopOut, OnlyTheThreeTileSizesAreStored) {
  AppSettings::shared().remove({"ui", "sceneSize"});
  EXPECT_FALSE(ScenesPopOut::setSceneSize("huge"));
  EXPECT_TRUE(AppSettings::shared().ui("sceneSize").is_null());
  EXPECT_TRUE(ScenesPopOut::setSceneSize("small"));
  EXPECT_EQ(AppSettings::shared().ui("sceneSize"), "small");
}

TEST(MixerWindow, OpensWhereItWasWhenThatIsStillOnScreen) {
  freshSettings();
  QWidget main;
  auto* view = new StudioView(&main);
  main.resize(1440, 900);
  view->resize(1440, 900);
  main.show();
  QRect area = main.screen()->availableGeometry();
  struct Case {
    const char* name;
    json remembered;
    std::optional<QRect> expected;  // none: the default place
  } cases[] = {
      {"on screen", PopOutLayout::frameText(QRect(area.x() + 50, area.y() + 60, 800, 400)), QRect(area.x() + 50, area.y() + 60, 800, 400)},
      {"not a frame", "{{x, y}, {w, h}}", std::nullopt},
      {"too small", PopOutLayout::frameText(QRect(area.x() + 50, area.y() + 60, 300, 200)), std::nullopt},
      {"off every screen", PopOutLayout::frameText(QRect(area.right() + 500, 0, 800, 400)), std::nullopt},
  };
  for (const auto& c : cases) {
    PopOutLayout::set("mixerWin", c.remembered);
    MixerWindow::detach(*view);
    QWidget* w = MixerWindow::current();
    ASSERT_TRUE(w) << c.name;
    QRect want = c.expected.value_or(QRect(area.x() + (area.width() - 760) / 2, area.bottom() + 1 - 40 - 460, 760, 460));
    EXPECT_EQ(w->geometry(), want) << c.name;
    EXPECT_EQ(PopOutLayout::get("mixerOut"), true) << c.name;
    w->close();
    EXPECT_EQ(PopOutLayout::get("mixerOut"), false) << c.name;
    EXPECT_EQ(PopOutLayout::get("mixerWin"), PopOutLayout::frameText(want)) << c.name << ": remembered when it closes";
  }
}

TEST(PopOutLayout, MovesAreRememberedOnceHalfASecondAfterTheLast) {
  ManualClock clock;
  Clock::use(&clock);
  AppSettings::shared().remove({"ui", "studioLayout"});
  QWidget w(nullptr, Qt::Window);
  w.setGeometry(100, 100, 500, 400);
  w.show();
  PopOutLayout::track(&w, "scenesWin");
  for (int i = 0; i < 3; ++i) {
    QMoveEvent move(QPoint(100 + i, 100), QPoint(100, 100));
    QCoreApplication::sendEvent(&w, &move);
    clock.advance(0.2);
  }
  EXPECT_TRUE(PopOutLayout::get("scenesWin").is_null()) << "still moving";
  clock.advance(0.4);
  EXPECT_EQ(PopOutLayout::get("scenesWin"), PopOutLayout::frameText(w.geometry()));
  PopOutLayout::set("scenesWin", nullptr);
  QResizeEvent resize(QSize(600, 400), QSize(500, 400));
  QCoreApplication::sendEvent(&w, &resize);
  w.hide();
  clock.advance(1);
  EXPECT_TRUE(PopOutLayout::get("scenesWin").is_null()) << "a hidden window is not remembered";
  Clock::use(nullptr);
}
