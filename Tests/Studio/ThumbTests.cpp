// Live thumbnails: the picture size, the redraw rule on a fake clock, the placeholder, and a
// real pass through the compositor and the pack-buffer read-back.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Thumbs/ThumbHub.h"
#include "Studio/Thumbs/ThumbPlaceholder.h"
#include "Studio/Thumbs/ThumbSignature.h"
#include "Studio/Thumbs/ThumbView.h"

TEST(Thumbs, DrawableIsSixteenByNineAndAtMost384Wide) {
  struct Case {
    double pixels;
    QSize size;
  } cases[] = {{320, {320, 180}}, {600, {384, 216}}, {8, {16, 9}}, {0, {16, 9}}, {-5, {16, 9}}};
  for (const auto& c : cases) EXPECT_EQ(ThumbView::drawableSize(c.pixels), c.size) << c.pixels;
}

TEST(Thumbs, RedrawsOnChangeThenForOneSecond) {
  ThumbState s;
  struct Step {
    uint64_t sig;
    double now;
    bool due;
  } steps[] = {
      {7, 10.0, true},    // new: stale
      {7, 10.5, true},    // within a second of the change
      {7, 11.0, true},    // exactly a second
      {7, 11.2, false},   // settled: the last picture stays
      {8, 30.0, true},    // a changed signature
      {8, 31.5, false},
  };
  for (const auto& st : steps) EXPECT_EQ(s.due(st.sig, st.now), st.due) << st.now;
  s.stale = true;
  EXPECT_TRUE(s.due(8, 40.0)) << "a stale view draws whatever the signature";
  EXPECT_FALSE(s.stale);
}

TEST(Thumbs, SignatureFollowsEngineChangesAndFrameCounters) {
  auto scene = Scene::fromJSON({{"id", "a"}, {"layers", {{{"id", "l1"}, {"src", "s1"}}, {{"id", "l2"}, {"src", "s2"}, {"hidden", true}}}}});
  std::map<std::string, PicturePtr> pictures;
  auto content = ThumbContent::scene("a");
  uint64_t base = ThumbSignature::of(content, scene, pictures, 1, 1);
  EXPECT_EQ(ThumbSignature::of(content, scene, pictures, 1, 2), base) << "without pictures the pass count does not matter";
  EXPECT_NE(ThumbSignature::of(content, scene, pictures, 2, 1), base) << "an engine change";
  EXPECT_NE(ThumbSignature::of(ThumbContent::scene("b"), scene, pictures, 1, 1), base);
  EXPECT_EQ(ThumbSignature::shown(content, scene), std::vector<std::string>{"s1"}) << "hidden layers are left out";
  EXPECT_TRUE(ThumbSignature::shown(content, std::nullopt).empty()) << "a scene the engine cannot draw";
  // A picture kind without a counter changes on every pass.
  pictures["s1"] = std::make_shared<SolidColourPicture>(4, 4, 0, 0, 255);
  EXPECT_NE(ThumbSignature::of(content, scene, pictures, 1, 1), ThumbSignature::of(content, scene, pictures, 1, 2));
  pictures.erase("s1");
  pictures["s2"] = std::make_shared<SolidColourPicture>(4, 4, 0, 0, 255);
  EXPECT_EQ(ThumbSignature::of(content, scene, pictures, 1, 1), base) << "a hidden layer's frames change nothing";
}

namespace {
// An engine with a red source, a camera without a picture, and a shown window of thumbnails
// drawn on a fake clock.
struct ThumbRig {
  std::unique_ptr<Engine> engine;
  QWidget window;
  double now = 100;
  ThumbRig() {
    engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36",
      "sources":[{"id":"red","type":"image","name":"Red"},{"id":"cam","type":"camera","name":"Desk cam"}],
      "scenes":[{"id":"a","name":"A","layers":[{"id":"l","src":"red","x":0,"y":0,"w":1,"h":1,"fit":"stretch"}]},
                {"id":"c","name":"C","layers":[{"id":"l","src":"cam","x":0,"y":0,"w":1,"h":1}]}],
      "programId":"a","previewId":"c"})")));
    if (!engine) return;
    Engine::setShared(engine.get());
    engine->pictures["red"] = std::make_shared<SolidColourPicture>(64, 36, 0, 0, 255);
    engine->pictures.erase("cam");
    ThumbHub::shared().clock = [this] { return now; };
    window.resize(400, 200);
  }
  ~ThumbRig() {
    ThumbHub::shared().clock = [] { return Clock::shared().now(); };
    Engine::setShared(nullptr);
  }
  void pass() {
    ThumbHub::shared().draw();
    GpuContext::shared().poll(true);
  }
};
}  // namespace

TEST(Thumbs, PassDrawsChangedViewsReadsBackAndSettles) {
  ThumbRig rig;
  ASSERT_TRUE(rig.engine) << GpuContext::shared().failure();
  auto* view = new ThumbView(ThumbContent::scene("a"), 8, &rig.window);
  view->setGeometry(10, 10, 160, 90);
  rig.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  EXPECT_TRUE(ThumbHub::shared().running());
  rig.pass();
  ASSERT_EQ(view->pictures, 1u);
  QImage pic = view->picture();
  EXPECT_EQ(pic.width(), view->drawable().width());
  EXPECT_EQ(QColor(pic.pixel(pic.width() / 2, pic.height() / 2)), QColor(255, 0, 0)) << "channels in the right order";
  EXPECT_TRUE(view->ph->isHidden());

  rig.now += 0.5;
  rig.pass();
  EXPECT_EQ(view->pictures, 2u) << "still within a second of the change";
  ThumbHub::shared().rev += 2;  // two engine changes between passes: one signature change
  rig.now += 0.1;
  rig.pass();
  EXPECT_EQ(view->pictures, 3u);
  rig.now += 1.5;
  // The red picture has no frame counter and would change every pass; a still scene settles.
  rig.engine->pictures.erase("red");
  rig.pass();
  rig.now += 1.5;
  uint64_t settled = view->pictures;
  rig.pass();
  EXPECT_EQ(view->pictures, settled) << "unchanged for more than a second: left alone";

  view->hide();
  rig.pass();
  EXPECT_TRUE(view->state.stale) << "an unseen view goes stale";
  view->show();
  rig.pass();
  EXPECT_EQ(view->pictures, settled + 1) << "and draws as soon as it is seen again";
  delete view;
  EXPECT_FALSE(ThumbHub::shared().running()) << "the last view gone stops the timer";
}

TEST(Thumbs, PlaceholderNamesTheSourceWithoutPicture) {
  ThumbRig rig;
  ASSERT_TRUE(rig.engine) << GpuContext::shared().failure();
  auto* cam = new ThumbView(ThumbContent::scene("c"), 8, &rig.window);
  auto* unknown = new ThumbView(ThumbContent::source("gone"), 8, &rig.window);
  auto* missing = new ThumbView(ThumbContent::scene("nope"), 8, &rig.window);
  cam->setGeometry(0, 0, 160, 90);
  unknown->setGeometry(0, 100, 160, 90);
  missing->setGeometry(200, 0, 160, 90);
  rig.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  rig.pass();
  EXPECT_FALSE(cam->ph->isHidden());
  EXPECT_EQ(cam->ph->type, "camera");
  EXPECT_EQ(cam->ph->name, "Desk cam");
  EXPECT_EQ(cam->ph->state, "No signal");
  EXPECT_EQ(unknown->ph->name, "Source") << "a source without a record";
  EXPECT_TRUE(missing->ph->isHidden()) << "a scene the engine cannot draw shows no placeholder";
  EXPECT_EQ(ThumbHub::shared().oneSourceScenes(), 1u);
  delete cam;
  delete unknown;
  delete missing;
  EXPECT_EQ(ThumbHub::shared().oneSourceScenes(), 0u) << "one-source scenes are forgotten with the last view";
}

TEST(Thumbs, ProgramThumbnailShowsTheProgramAndFollowsItsFrames) {
  auto content = ThumbContent::program();
  std::map<std::string, PicturePtr> pictures;
  EXPECT_TRUE(ThumbSignature::shown(content, std::nullopt).empty()) << "no source placeholder over the program";
  EXPECT_EQ(ThumbSignature::of(content, std::nullopt, pictures, 1, 1, 5), ThumbSignature::of(content, std::nullopt, pictures, 1, 2, 5));
  EXPECT_NE(ThumbSignature::of(content, std::nullopt, pictures, 1, 1, 5), ThumbSignature::of(content, std::nullopt, pictures, 1, 1, 6))
      << "a new program frame";

  ThumbRig rig;
  ASSERT_TRUE(rig.engine) << GpuContext::shared().failure();
  rig.engine->tick(1);
  auto* view = new ThumbView(content, 12, &rig.window);
  view->setGeometry(10, 10, 160, 90);
  rig.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
  rig.pass();
  ASSERT_GE(view->pictures, 1u);
  QImage pic = view->picture();
  EXPECT_EQ(QColor(pic.pixel(pic.width() / 2, pic.height() / 2)), QColor(255, 0, 0)) << "the program's red scene";
  EXPECT_TRUE(view->ph->isHidden());

  rig.now += 5;  // long settled
  rig.pass();
  uint64_t settled = view->pictures;
  rig.engine->pictures["red"] = std::make_shared<SolidColourPicture>(64, 36, 255, 0, 0);
  rig.engine->tick(2);
  rig.pass();
  EXPECT_GT(view->pictures, settled) << "a program frame redraws a settled monitor";
  pic = view->picture();
  EXPECT_EQ(QColor(pic.pixel(pic.width() / 2, pic.height() / 2)), QColor(0, 0, 255)) << "the new program frame";
  delete view;
}
