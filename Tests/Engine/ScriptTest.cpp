// The engine script's grammar and its command echo, the plain number form of the reports, and
// the report lines of a small show.
#include "Engine/EngineScript.h"
#include "EngineFixture.h"
#include "Support/TestSupport.h"

TEST(Script, EntriesAreCutIntoDelayAndCommand) {
  struct Case {
    const char* script;
    std::vector<std::pair<double, std::string>> want;
  } cases[] = {
      {"0.5:take;1:cut", {{0.5, "take"}, {1, "cut"}}},
      {";;0:log;;", {{0, "log"}}},
      {"take;x:cut;2:", {}},
      {"::1:bg=a|#fff|#000", {{1, "bg=a|#fff|#000"}}},
      {"3:snap=/tmp/a:b.png", {{3, "snap=/tmp/a:b.png"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto got = EngineScript::parse(c.script);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].delay, c.want[i].first);
      EXPECT_EQ(got[i].command, c.want[i].second);
    }
  }
}

TEST(Script, PlainNumbers) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{500, "500.0"}, {0, "0.0"}, {0.25, "0.25"}, {-1.5, "-1.5"}, {0.00001, "1e-05"}, {0.1, "0.1"}};
  for (const auto& c : cases) EXPECT_EQ(EngineScript::plain(c.v), c.text);
}

TEST(Script, CommandsEchoSwitchAndReport) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::VirtualTime time;
  auto e = EngineFixture::make(EngineFixture::threeScenes());
  ASSERT_TRUE(e);
  TestSupport::LogCapture log;
  for (const char* cmd : {"type=wipe", "ms=", "preview=Gamma", "take", "tbar=", "log", "geo", "what=ever", "==x"})
    EngineScript::command(*e, cmd);
  EXPECT_EQ(e->transitionType, "wipe");
  EXPECT_EQ(e->transitionMs, 500);
  EXPECT_EQ(e->previewId, "c");
  for (const char* line : {"eng: type=wipe", "eng: pgm=Alpha pvw=Gamma trans=true p=0.00 ms=500.0", "eng: videos ",
                           "eng: program layers [] camOff [] asleep [] active -", "eng: airWait=[:] pvwWait=[:]", "eng: geo glide ",
                           "eng: what=ever", "eng: unknown command what=ever", "eng: unknown command ==x"})
    EXPECT_TRUE(log.contains(line)) << line;
}
