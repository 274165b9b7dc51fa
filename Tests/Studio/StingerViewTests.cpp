// The stinger dialog's content in its four states, on a real clip made by the ffmpeg program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Kit/SXTextField.h"
#include "Kit/SliderView.h"
#include "Studio/Stinger/StingerPreview.h"
#include "Studio/Stinger/StingerView.h"
#include "Support/TestSupport.h"

namespace {
struct Clip {
  QTemporaryDir dir;
  std::string path = dir.filePath("wipe.webm").toStdString();
  bool ok = std::system(("ffmpeg -loglevel error -y -f lavfi -i \"color=c=0x00ff00:size=160x90:rate=30:duration=2,format=rgba,"
                         "geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,W/2),255,0)'\" -c:v libvpx-vp9 -pix_fmt yuva420p "
                         "-auto-alt-ref 0 '" + path + "'").c_str()) == 0;
};
}  // namespace

TEST(StingerView, ShowsItsFourStates) {
  Clip clip;
  ASSERT_TRUE(clip.ok);
  Graphics g;
  StingerView view(g);
  view.resize(int(StingerView::kWidth), int(StingerView::kHeight));
  view.show();
  EXPECT_EQ(view.state(), StingerView::State::none);
  EXPECT_FALSE(view.slider());

  g.stingers = json::array({{{"id", "a"}, {"name", "Wipe"}, {"path", clip.path}, {"cutMs", nullptr}}});
  g.selectStinger("a");
  view.draw();
  EXPECT_EQ(view.state(), StingerView::State::loading);
  // The view polls the player and rebuilds itself once the clip is ready.
  ASSERT_TRUE(TestSupport::waitUntil([&] { return view.state() == StingerView::State::ready; }, 20));
  ASSERT_TRUE(view.slider());
  EXPECT_EQ(view.slider()->slider()->value, 1000);
  EXPECT_EQ(view.slider()->slider()->maxV, 2000);
  EXPECT_EQ(view.slider()->field()->text(), "1.00 s");
  // The still frame at the cut point arrives in the preview.
  ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.preview()->picture().isNull(); }, 10));
  EXPECT_LE(view.preview()->picture().width(), 640);

  QTemporaryDir dir;
  std::string bad = dir.filePath("bad.mov").toStdString();
  FILE* f = std::fopen(bad.c_str(), "w");
  std::fputs("not a video", f);
  std::fclose(f);
  g.stingers.push_back({{"id", "b"}, {"name", "Bad"}, {"path", bad}, {"cutMs", nullptr}});
  g.selectStinger("b");
  view.draw();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return view.state() == StingerView::State::failed; }, 20));
  EXPECT_FALSE(view.slider());
}

TEST(StingerView, OnlyTheNewestStillIsShown) {
  Clip clip;
  ASSERT_TRUE(clip.ok);
  StingerPreview preview;
  int landed = 0;
  preview.onStill = [&] { ++landed; };
  for (double ms : {100.0, 600.0, 1200.0, 1900.0}) preview.showStill(clip.path, ms);
  EXPECT_EQ(preview.stillsAsked(), 4u);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return landed > 0; }, 10));
  TestSupport::waitUntil([] { return false; }, 0.5);
  EXPECT_EQ(landed, 1);  // the three older answers were dropped
}
