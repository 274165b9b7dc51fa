// The T-bar on a real engine: what a drag does to program, preview and the running transition,
// and where the handle rests afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/Stinger.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Kit/SXButton.h"
#include "Kit/SliderView.h"
#include "Kit/SXLabel.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Transition/StingerButton.h"
#include "Studio/Transition/TBarView.h"
#include "Studio/Transition/TransitionColumn.h"
#include "Studio/Transition/TransitionSelect.h"
#include "Support/TestSupport.h"

namespace {
std::unique_ptr<Engine> redBlue() {
  EngineLinks::shared() = EngineLinks{};
  return Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"320x180","sources":[],
    "scenes":[{"id":"a","name":"Red","bg":{"type":"color","color":"#ff0000"}},
              {"id":"b","name":"Blue","bg":{"type":"color","color":"#0000ff"}}],
    "programId":"a","previewId":"b","transition":{"type":"fade","ms":500}})")));
}

struct Started : Stinger {
  bool on = false;
  bool start() override { return on = true; }
  void stop() override { on = false; }
  bool playing() const override { return on; }
  bool seeking() const override { return false; }
  double positionMs() const override { return 250; }
  double cutPointMs() const override { return 500; }
  bool finished() const override { return false; }
  std::string name() const override { return "swoosh"; }
};

// Mouse events on the bar at a share of its travel (0 top, 1 bottom).
void mouse(TBarView& bar, QEvent::Type type, double share) {
  double y = bar.inset + share * (bar.height() - 2 * bar.inset);
  QPointF at(bar.width() / 2.0, y);
  auto button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, bar.mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&bar, &e);
}

void drag(TBarView& bar, std::initializer_list<double> path, bool release = true) {
  auto it = path.begin();
  mouse(bar, QEvent::MouseButtonPress, *it);
  for (++it; it != path.end(); ++it) mouse(bar, QEvent::MouseMove, *it);
  if (release) mouse(bar, QEvent::MouseButtonRelease, *(path.end() - 1));
}

struct Case {
  const char* what;
  std::function<void(Engine&, TransitionColumn&)> act;
  const char* program;
  const char* trans;  // "" when none runs
  double p;
  bool down;          // where the handle rests for the next mix
  bool landed;
};
}  // namespace

TEST(TBar, DragsOnTheEngine) {
  ASSERT_TRUE(GpuContext::shared().available()) << GpuContext::shared().failure();
  TestSupport::VirtualTime time;
  Started stinger;
  const Case cases[] = {
      {"drag to the end swaps and reverses", [](Engine&, TransitionColumn& c) { drag(*c.tbar, {0, 0.5, 1}); }, "b", "", 0, true, true},
      {"moves after landing are ignored until the next press",
       [](Engine&, TransitionColumn& c) { drag(*c.tbar, {0, 1, 0.5, 0.2}); }, "b", "", 0, true, true},
      {"half-way holds the mix", [](Engine&, TransitionColumn& c) { drag(*c.tbar, {0, 0.5}); }, "a", "fade", 0.5, false, false},
      {"a click in the middle jumps to about half", [](Engine&, TransitionColumn& c) { drag(*c.tbar, {0.5}); }, "a", "fade", 0.5, false, false},
      {"back to rest cancels without a swap", [](Engine&, TransitionColumn& c) { drag(*c.tbar, {0, 0.6, 0}); }, "a", "", 0, false, false},
      {"refused while Auto runs",
       [](Engine& e, TransitionColumn& c) {
         e.take();
         drag(*c.tbar, {0, 1});
       },
       "a", "fade", 0, false, false},
      {"a stinger is taken over without reversing",
       [&stinger](Engine& e, TransitionColumn& c) {
         EngineLinks::shared().stinger = [&stinger] { return static_cast<Stinger*>(&stinger); };
         e.transitionType = "stinger";
         drag(*c.tbar, {0, 0.2, 0.9});
       },
       "a", "stinger", 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = redBlue();
    ASSERT_TRUE(engine);
    TransitionColumn column(engine.get());
    column.resize(84, 400);
    c.act(*engine, column);
    EXPECT_EQ(engine->programId, c.program);
    EXPECT_EQ(engine->trans ? engine->trans->type : "", c.trans);
    if (engine->trans && engine->trans->manual) EXPECT_NEAR(engine->trans->p, c.p, 0.01);
    EXPECT_EQ(column.tbar->down, c.down);
    EXPECT_EQ(column.tbar->landed, c.landed);
    EngineLinks::shared() = EngineLinks{};
  }
}

TEST(TBar, FollowsATimedTakeAndRestsAtTheOtherEnd) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::VirtualTime time;
  auto engine = redBlue();
  TransitionColumn column(engine.get());
  column.resize(84, 400);
  column.autoBtn->click();
  ASSERT_TRUE(engine->trans);
  EXPECT_TRUE(column.autoBtn->lit);
  time.clock.advance(0.25);
  engine->tick(time.clock.now());
  EXPECT_TRUE(column.tbar->autoT);
  EXPECT_NEAR(column.tbar->pos, engine->trans ? engine->trans->p : 0.5, 0.01) << "the handle travels with the take";
  for (int i = 0; i < 10 && engine->trans; ++i) {
    time.clock.advance(0.1);
    engine->tick(time.clock.now());
  }
  ASSERT_FALSE(engine->trans);
  EXPECT_EQ(engine->programId, "b");
  EXPECT_TRUE(column.tbar->down) << "the next mix is dragged upwards";
  EXPECT_DOUBLE_EQ(column.tbar->pos, 1);
  EXPECT_FALSE(column.autoBtn->lit);
}

TEST(TransitionColumn, LengthsAndStinger) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto engine = redBlue();
  TransitionColumn column(engine.get());
  struct Row {
    double ms, slider;
    const char* label;
  };
  for (Row r : {Row{1234, 12, "1.2s"}, Row{3500, 30, "3.5s"}, Row{0, 1, "0.0s"}, Row{std::nan(""), 5, "0.5s"}}) {
    engine->transitionMs = r.ms;
    column.sync();
    EXPECT_EQ(column.dur->value, r.slider) << r.ms;
    EXPECT_EQ(column.durLabel->fullText().toStdString(), r.label) << r.ms;
  }
  column.dur->change(12);
  EXPECT_EQ(engine->transitionMs, 1200) << "the slider writes whole tenths";
  column.picker->pick("stinger");
  EXPECT_EQ(engine->transitionType, "stinger");
  EXPECT_TRUE(column.stingerBtn->isVisibleTo(&column));
  EXPECT_FALSE(column.dur->isVisibleTo(&column));
  EXPECT_EQ(column.stingerBtn->title.toStdString(), "Choose video…");
  EXPECT_TRUE(column.stingerMenu) << "no stinger video: the chooser opens at once";
  if (column.stingerMenu) column.stingerMenu->close();
  column.picker->pick("wipe");
  EXPECT_FALSE(column.stingerBtn->isVisibleTo(&column));
  EXPECT_TRUE(column.dur->isVisibleTo(&column) && column.durLabel->isVisibleTo(&column));
}

TEST(TransitionColumn, StingerMenuListsTheShowsStingers) {
  ASSERT_TRUE(GpuContext::shared().available());
  auto engine = redBlue();
  engine->transitionType = "stinger";
  TransitionColumn column(engine.get());
  Graphics& g = Graphics::shared();
  g.stingers = json::array({{{"id", "a"}, {"name", "Wipe"}, {"path", "/nonexistent/wipe.mov"}, {"cutMs", nullptr}},
                            {{"id", "b"}, {"path", "/nonexistent/b.mov"}, {"cutMs", nullptr}}});
  g.selectStinger("b");
  column.chooseStinger();
  ASSERT_TRUE(column.stingerMenu);
  auto items = column.stingerMenu->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text().toStdString(), "Wipe");
  EXPECT_EQ(items[1]->text().toStdString(), "Stinger") << "a record without a name";
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_TRUE(items[1]->isChecked()) << "the selected stinger is checked";
  items[0]->trigger();
  EXPECT_EQ(g.stingerId, std::optional<std::string>("a"));
  EXPECT_EQ(g.stinger->path(), "/nonexistent/wipe.mov");
  EXPECT_NE(column.stingerBtn->title.toStdString(), "Choose video…") << "the button follows the graphics' change";
  column.stingerMenu->close();
  g.stingers = json::array();
  g.selectStinger(std::nullopt);
  EXPECT_EQ(column.stingerBtn->title.toStdString(), "Choose video…");
}
