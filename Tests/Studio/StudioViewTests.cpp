// The studio view in a real window: the page zoom scales frames, painting and mouse positions,
// and the arrangement kept in the settings (with the show's fallbacks) is restored.
#include <gtest/gtest.h>

#include <QApplication>

#include "Studio/Rail/RailView.h"
#include "Studio/Header/HeaderBar.h"
#include "Studio/Header/ShowPill.h"
#include "Studio/Header/ViewTab.h"
#include "FreshSettings.h"
#include "Model/AppSettings.h"
#include "Studio/Window/CardFrame.h"
#include "Studio/Window/MixerWindow.h"
#include "Studio/Window/StudioKeys.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/ViewGlide.h"
#include "Studio/Toolbar/StudioToolbar.h"

TEST(StudioView, ZoomScalesFramesAndPositions) {
  freshSettings();
  StudioView view;
  view.resize(2880, 1800);
  view.show();
  EXPECT_DOUBLE_EQ(view.pageZoom(), 2.0);
  EXPECT_EQ(view.bounds().size(), QSizeF(1440, 900));
  EXPECT_EQ(view.header->geometry(), QRect(0, 0, 2880, 92));
  EXPECT_EQ(view.pgm->geometry(), QRect(1124, 248, 884, 621)) << "program (562, 124, 442, 310.625) doubled, edges rounded";
  EXPECT_DOUBLE_EQ(view.pgm->zoom(), 2.0);
  EXPECT_EQ(view.pgm->bounds().size(), QSizeF(442, 310.5));
  EXPECT_EQ(view.toPoints(QPointF(100, 60)), QPointF(50, 30));
  view.resize(700, 400);
  EXPECT_DOUBLE_EQ(view.pageZoom(), 0.55);
  // The same size again changes nothing.
  QRect before = view.pgm->geometry();
  view.resize(700, 400);
  EXPECT_EQ(view.pgm->geometry(), before);
}

TEST(StudioView, CardFramesSitOnePointOutsideAndLetClicksThrough) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  EXPECT_EQ(view.sceneFrame->geometry(), view.scenes->geometry().adjusted(-1, -1, 1, 1));
  EXPECT_EQ(view.mixerFrame->geometry(), view.mixer->geometry().adjusted(-1, -1, 1, 1));
  EXPECT_TRUE(view.sceneFrame->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_LT(view.children().indexOf(view.sceneFrame), view.children().indexOf(view.scenes)) << "the frame sits behind the card";
}

TEST(StudioView, ArrangementFromSettingsThenTheShow) {
  freshSettings();
  struct Case {
    const char* name;
    json settings, show;
    std::optional<std::string> panel;
    std::string lastPanel;
    bool mixer;
  };
  const Case cases[] = {
      {"first run", json::object(), json::object(), "sources", "sources", true},
      {"empty panel text", {{"studio", {{"panel", ""}}}}, json::object(), std::nullopt, "sources", true},
      {"unknown panel", {{"studio", {{"panel", "nosuch"}}}}, json::object(), "sources", "sources", true},
      {"known panel", {{"studio", {{"panel", "chat"}, {"mixerOpen", false}}}}, json::object(), "chat", "chat", false},
      {"wrong types fall back to the show", {{"studio", {{"panel", 3}, {"mixerOpen", "no"}}}}, {{"panel", "stream"}, {"mixerOpen", false}},
       "stream", "stream", false},
      {"settings win over the show", {{"studio", {{"mixerOpen", true}}}}, {{"mixerOpen", false}}, "sources", "sources", true},
  };
  for (const auto& c : cases) {
    StudioView view;
    view.restoreArrangement(c.settings, c.show);
    EXPECT_EQ(view.panel, c.panel) << c.name;
    EXPECT_EQ(view.lastPanel, c.lastPanel) << c.name;
    EXPECT_EQ(view.mixerShown, c.mixer) << c.name;
  }
}

TEST(StudioView, HiddenMixerWidensTheScenesCard) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  EXPECT_TRUE(view.mixer->isVisible());
  view.mixerShown = false;
  view.relayout();
  EXPECT_FALSE(view.mixer->isVisible());
  EXPECT_FALSE(view.mixerFrame->isVisible());
  EXPECT_EQ(view.scenes->width(), 992);
}

TEST(StudioView, HeaderPlacesTheBrandAndShowsTheName) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  EXPECT_EQ(view.header->logo->geometry(), QRect(16, 12, 22, 22));
  view.setShowName("Evening");
  EXPECT_EQ(view.header->showPill->title, "Evening");
  view.header->setShow("");
  EXPECT_EQ(view.header->showPill->title, "Untitled show");
  view.header->setViewTab("streamer");
  EXPECT_FALSE(view.header->studioBtn->active);
  EXPECT_TRUE(view.header->streamerBtn->active);
}

TEST(StudioView, MixerStatesDockedHiddenAndInItsWindow) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  struct Step {
    const char* what;
    std::function<void()> act;
    bool docked, window, wanted;
  };
  const Step steps[] = {
      {"start", [] {}, true, false, true},
      {"A hides", [&] { view.toggleMixer(); }, false, false, false},
      {"A docks again", [&] { view.toggleMixer(); }, true, false, true},
      {"detach", [&] { MixerWindow::detach(view); }, false, true, true},
      {"detach twice", [&] { MixerWindow::detach(view); }, false, true, true},
      {"A closes the window", [&] { view.toggleMixer(); }, false, false, false},
      {"A reopens the window", [&] { view.toggleMixer(); }, false, true, true},
      {"its close button docks", [&] { MixerWindow::current()->close(); }, true, false, true},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(view.mixer->isVisible() && view.mixer->parentWidget() == &view, s.docked) << s.what;
    EXPECT_EQ(MixerWindow::current() != nullptr, s.window) << s.what;
    EXPECT_EQ(view.mixerShown, s.wanted) << s.what;
  }
  view.showView("streamer");
  EXPECT_FALSE(view.mixer->isVisible()) << "the Streamer view keeps the docked mixer hidden";
}

TEST(StudioView, OpeningSidePanels) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  view.showView("studio");
  struct Step {
    std::optional<std::string> open;
    std::optional<std::string> panel;
    std::string last, stored;
    double centre;  // the scenes card's width with the docked mixer
  };
  const Step steps[] = {
      {"chat", "chat", "chat", "chat", 490},
      {std::nullopt, std::nullopt, "chat", "", 830},
      {"last", "chat", "chat", "chat", 490},
      {"nosuch", "sources", "sources", "sources", 490},
  };
  for (const auto& s : steps) {
    view.openPanel(s.open);
    view.glide->finish();  // the centre area's glide ends where the layout puts it
    EXPECT_EQ(view.panel, s.panel) << s.open.value_or("(none)");
    EXPECT_EQ(view.lastPanel, s.last) << s.open.value_or("(none)");
    EXPECT_EQ(AppSettings::shared().value({"studio", "panel"}), s.stored) << s.open.value_or("(none)");
    EXPECT_EQ(view.scenes->width(), s.centre) << s.open.value_or("(none)");
    for (auto& [id, v] : view.panelViews) EXPECT_EQ(v->isVisible(), s.panel && id == *s.panel) << id;
  }
}

TEST(StudioView, APanelOpenedFromClosedSlidesInWhileTheCentreGlides) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  view.openPanel(std::nullopt);
  view.glide->finish();
  int wide = view.scenes->width();
  view.openPanel("chat");
  auto* panel = qobject_cast<KitView*>(view.panelViews["chat"].data());
  ASSERT_TRUE(panel);
  auto final = WindowLayout::frames(view.layoutInput()).panel;
  EXPECT_EQ(panel->x(), int(final.x()) + 24) << "starts 24 points to the right";
  EXPECT_DOUBLE_EQ(panel->opacity(), 0.0);
  EXPECT_EQ(view.scenes->width(), wide) << "the centre starts from its old width";
  EXPECT_TRUE(view.glide->running(view.scenes));
  view.glide->finish();
  EXPECT_EQ(panel->x(), int(final.x()));
  EXPECT_DOUBLE_EQ(panel->opacity(), 1.0);
  EXPECT_EQ(view.scenes->width(), 490);
  // Long after the column opened, switching shows the next panel at once.
  view.openedAt = -100;
  view.openPanel("sources");
  EXPECT_FALSE(view.glide->running(view.panelViews["sources"]));
}

TEST(StudioView, ASwitchGrowsTheNewProgramFromTheOldOneAndRaisesTheViews) {
  freshSettings();
  StudioView view;
  view.resize(1440, 900);
  view.show();
  QRectF pic = view.pgm->pictureFrame();
  QRect old(view.pgm->mapTo(&view, pic.topLeft().toPoint()), pic.size().toSize());
  view.showView("streamer");
  EXPECT_TRUE(view.glide->running(view.streamer));
  EXPECT_EQ(view.streamer->geometry(), old) << "starts over the old program picture";
  auto kids = view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  EXPECT_EQ(kids.last(), view.streamer) << "drawn above its neighbours while it grows";
  view.glide->finish();
  EXPECT_EQ(view.streamer->geometry().topLeft(), QPoint(0, 46));

  view.showView("studio");
  for (QWidget* w : {static_cast<QWidget*>(view.toolbar), static_cast<QWidget*>(view.rail), static_cast<QWidget*>(view.pvw)})
    EXPECT_TRUE(view.glide->running(w)) << w->objectName().toStdString() << " rises";
  EXPECT_DOUBLE_EQ(view.rail->opacity(), 0.0);
  view.glide->finish();
  EXPECT_DOUBLE_EQ(view.rail->opacity(), 1.0);
  auto f = WindowLayout::frames(view.layoutInput());
  EXPECT_EQ(view.rail->geometry(), QRect(f.rail.toRect()));
  EXPECT_EQ(view.pgm->geometry().topLeft(), f.pgm.topLeft().toPoint());
}

TEST(StudioView, ASheetOverTheZoomedPageKeepsItsOwnScale) {
  freshSettings();
  StudioView view;
  view.resize(2880, 1800);
  view.show();
  auto* host = new KitView(&view);
  host->setZoomRoot(true);
  auto* inside = new KitView(host);
  inside->resize(100, 40);
  EXPECT_DOUBLE_EQ(view.header->zoom(), 2.0);
  EXPECT_DOUBLE_EQ(inside->zoom(), 1.0);
  EXPECT_EQ(inside->bounds().size(), QSizeF(100, 40));
}
