// The stinger player on a real 2 s clip with alpha, and the show's stinger list.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "Audio/AudioEngine.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"
#include "Platform/Media/HostTime.h"
#include "Platform/Media/MediaPlayer.h"
#include "Support/TestSupport.h"

namespace {
struct Clip {
  QTemporaryDir dir;
  std::string path = dir.filePath("wipe.webm").toStdString();
  Clip() {
    std::string cmd =
        "ffmpeg -loglevel error -y -f lavfi -i \"color=c=0x00ff00:size=160x90:rate=30:duration=2,format=rgba,"
        "geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,W/2),255,0)'\" -c:v libvpx-vp9 -pix_fmt yuva420p -auto-alt-ref 0 '" +
        path + "'";
    ok = std::system(cmd.c_str()) == 0;
  }
  bool ok = false;
};

bool settled(StingerPlayer& p) {
  return TestSupport::waitUntil([&] { return p.ready() || !p.error().empty(); }, 20);
}
}  // namespace

TEST(StingerPlayer, CutPointsFollowTheClipsLength) {
  Clip clip;
  ASSERT_TRUE(clip.ok);
  StingerPlayer p;
  EXPECT_FALSE(p.start());  // nothing loaded: the engine cuts
  p.load(json{{"path", clip.path}, {"cutMs", nullptr}});
  EXPECT_EQ(p.name(), "Stinger");
  EXPECT_FALSE(p.start());  // not ready yet
  EXPECT_EQ(p.cutPointMs(), p.durationMs() ? 1000 : 500);
  ASSERT_TRUE(settled(p));
  ASSERT_TRUE(p.ready()) << p.error();
  MediaPlayer* player = p.player();
  struct Case {
    json cut;
    double expected;
  } cases[] = {{nullptr, 1000}, {1800, 1800}, {2500, 2000}, {-5, 1000}, {"700", 700}, {"soon", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut.dump());
    p.load(json{{"path", clip.path}, {"name", "Wipe"}, {"cutMs", c.cut}});
    EXPECT_NEAR(p.cutPointMs(), c.expected, 1);
  }
  EXPECT_EQ(p.player(), player);  // the same clip again keeps its player
  EXPECT_EQ(p.name(), "Wipe");
  // The clip's sound has its hidden mixer channel while a clip is loaded.
  EXPECT_TRUE(AudioEngine::shared().channel(StingerPlayer::kChannel));
  p.load(std::nullopt);
  EXPECT_FALSE(AudioEngine::shared().channel(StingerPlayer::kChannel));
  EXPECT_EQ(p.cutPointMs(), 500);
}

TEST(StingerPlayer, APlayThroughShowsPicturesAndFinishes) {
  Clip clip;
  ASSERT_TRUE(clip.ok);
  StingerPlayer p;
  int changes = 0;
  p.onChange = [&] { ++changes; };
  p.load(json{{"path", clip.path}, {"name", "Wipe"}});
  ASSERT_TRUE(settled(p));
  EXPECT_GE(changes, 1);
  ASSERT_TRUE(p.start());
  EXPECT_TRUE(p.playing());
  EXPECT_FALSE(p.finished());
  ASSERT_TRUE(TestSupport::waitUntil([&] {
    p.update(HostTime::now());
    return p.texture() != nullptr;
  }, 10));
  EXPECT_TRUE(p.straight());
  ASSERT_TRUE(TestSupport::waitUntil([&] { return p.finished(); }, 10));
  p.stop();
  EXPECT_FALSE(p.playing());
  EXPECT_FALSE(p.texture());
  EXPECT_FALSE(p.finished());
  // A second play-through starts from the first picture again.
  ASSERT_TRUE(p.start());
  EXPECT_LT(p.positionMs(), 500);
  p.stop();
}

TEST(StingerPlayer, AFileThatCannotPlaySaysSo) {
  QTemporaryDir dir;
  std::string path = dir.filePath("not-a-video.mov").toStdString();
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("hello", f);
  std::fclose(f);
  StingerPlayer p;
  p.load(json{{"path", path}});
  ASSERT_TRUE(settled(p));
  EXPECT_EQ(p.error(), "This video cannot play");
  EXPECT_FALSE(p.start());
  p.load(std::nullopt);
  EXPECT_TRUE(p.error().empty());
  EXPECT_TRUE(p.path().empty());
}

TEST(StingerList, RemovingTheSelectedOneSelectsTheNext) {
  Graphics g;
  int changes = 0;
  g.onChange.push_back([&] { ++changes; });
  g.setStingerCut(500);  // nothing selected: nothing changes
  EXPECT_EQ(changes, 0);
  g.stingers = json::array({{{"id", "a"}, {"name", "A"}, {"path", "/nowhere/a.mov"}, {"cutMs", nullptr}},
                            {{"id", "b"}, {"name", "B"}, {"path", "/nowhere/b.mov"}, {"cutMs", nullptr}},
                            {{"id", "c"}, {"name", "C"}, {"path", "/nowhere/c.mov"}, {"cutMs", nullptr}}});
  g.selectStinger("b");
  EXPECT_EQ(g.stinger->path(), "/nowhere/b.mov");
  g.setStingerCut(1200);
  EXPECT_EQ(g.stingers[1]["cutMs"], 1200.0);
  EXPECT_EQ(g.stinger->cutMs(), 1200.0);
  g.removeStinger("a");  // not the selected one: the selection stays
  EXPECT_EQ(*g.stingerId, "b");
  g.removeStinger("b");  // "c" moved into its place
  EXPECT_EQ(*g.stingerId, "c");
  EXPECT_EQ(g.stinger->path(), "/nowhere/c.mov");
  g.removeStinger("nope");
  g.removeStinger("c");
  EXPECT_FALSE(g.stingerId);
  EXPECT_TRUE(g.stinger->path().empty());
  g.addStinger("/videos/Big wipe.webm");
  ASSERT_EQ(g.stingers.size(), 1u);
  EXPECT_EQ(Dictionary::str(g.stingers[0], "name"), "Big wipe.webm");
  EXPECT_EQ(Dictionary::str(g.stingers[0], "id").rfind("stg", 0), 0u);
  EXPECT_EQ(*g.stingerId, Dictionary::str(g.stingers[0], "id"));
  EXPECT_TRUE(g.stingers[0]["cutMs"].is_null());
  g.selectStinger("missing");  // kept as asked, nothing loaded
  EXPECT_EQ(*g.stingerId, "missing");
  EXPECT_TRUE(g.stinger->path().empty());
  EXPECT_GT(changes, 5);
}
