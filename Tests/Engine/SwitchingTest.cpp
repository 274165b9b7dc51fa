// Take, cut, T-bar and preview as a table of facts: what program, preview and the running
// transition become, and how many times the change hooks run.
#include <cmath>

#include "EngineFixture.h"
#include "Engine/Stinger.h"
#include "Support/TestSupport.h"

namespace {
struct SwitchCase {
  const char* what;
  std::function<void(Engine&)> setup;
  std::function<void(Engine&)> act;
  const char* program;
  const char* preview;
  const char* trans;  // "" when none runs
  double p;
  int changes;        // onChange calls made by `act`
};

// A stinger that starts and reports it runs, so a take plays it.
struct ReadyStinger : Stinger {
  bool on = false;
  int stops = 0;
  bool start() override { return on = true; }
  void stop() override { on = false, ++stops; }
  bool playing() const override { return on; }
  bool seeking() const override { return false; }
  double positionMs() const override { return 0; }
  double cutPointMs() const override { return 500; }
  bool finished() const override { return false; }
  std::string name() const override { return "swoosh"; }
};

void nothing(Engine&) {}
}  // namespace

TEST(Switching, Table) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::VirtualTime time;
  const double nan = std::nan("");
  const SwitchCase cases[] = {
      {"preview of the current preview", nothing, [](Engine& e) { e.setPreview("b"); }, "a", "b", "", 0, 0},
      {"preview of an unknown scene", nothing, [](Engine& e) { e.setPreview("zz"); }, "a", "b", "", 0, 0},
      {"preview of another scene", nothing, [](Engine& e) { e.setPreview("c"); }, "a", "c", "", 0, 1},
      {"preview during a transition", [](Engine& e) { e.take(); }, [](Engine& e) { e.setPreview("c"); }, "a", "b", "fade", 0, 0},
      {"take with fade of 0 ms cuts", nothing, [](Engine& e) { e.take(std::make_pair("fade", 0.0)); }, "b", "a", "", 0, 1},
      {"take with cut of 800 ms cuts", nothing, [](Engine& e) { e.take(std::make_pair("cut", 800.0)); }, "b", "a", "", 0, 1},
      {"take uses the engine's transition", nothing, [](Engine& e) { e.take(); }, "a", "b", "fade", 0, 1},
      {"take of a playlist takes its first item", [](Engine& e) { e.setPreview("p"); }, [](Engine& e) { e.take(); }, "a", "b", "fade", 0, 1},
      {"take of a playlist whose first item is on program", [](Engine& e) { e.cut(), e.setPreview("p"); }, [](Engine& e) { e.take(); }, "b", "p", "", 0, 0},
      {"take during a take", [](Engine& e) { e.take(); }, [](Engine& e) { e.take(); }, "a", "b", "fade", 0, 0},
      {"cut during a take completes it", [](Engine& e) { e.take(); }, [](Engine& e) { e.cut(); }, "b", "a", "", 0, 1},
      {"stinger take without a stinger cuts", nothing, [](Engine& e) { e.take(std::make_pair("stinger", 0.0)); }, "b", "a", "", 0, 1},
      {"T-bar at 0.0005 at rest", nothing, [](Engine& e) { e.setTbar(0.0005); }, "a", "b", "", 0, 0},
      {"T-bar at 0.3 starts a manual mix", nothing, [](Engine& e) { e.setTbar(0.3); }, "a", "b", "fade", 0.3, 1},
      {"T-bar with cut as the transition mixes a fade", [](Engine& e) { e.transitionType = "cut"; }, [](Engine& e) { e.setTbar(0.3); }, "a", "b", "fade", 0.3, 1},
      {"T-bar at 1 at rest starts and finishes", nothing, [](Engine& e) { e.setTbar(1); }, "b", "a", "", 0, 2},
      {"T-bar below 0 counts as 0", [](Engine& e) { e.setTbar(0.4); }, [](Engine& e) { e.setTbar(-3); }, "a", "b", "", 0, 1},
      {"T-bar not a number is ignored at rest", nothing, [nan](Engine& e) { e.setTbar(nan); }, "a", "b", "", 0, 0},
      {"T-bar not a number is ignored mid-mix", [](Engine& e) { e.setTbar(0.4); }, [nan](Engine& e) { e.setTbar(nan); }, "a", "b", "fade", 0.4, 0},
      {"T-bar back to 0.001 ends without a swap", [](Engine& e) { e.setTbar(0.4); }, [](Engine& e) { e.setTbar(0.001); }, "a", "b", "", 0, 1},
      {"T-bar to 1.2 finishes", [](Engine& e) { e.setTbar(0.4); }, [](Engine& e) { e.setTbar(1.2); }, "b", "a", "", 0, 2},
      {"T-bar during a take changes nothing", [](Engine& e) { e.take(); }, [](Engine& e) { e.setTbar(0.5); }, "a", "b", "fade", 0, 0},
      {"T-bar with stinger at 0.04", [](Engine& e) { e.transitionType = "stinger"; }, [](Engine& e) { e.setTbar(0.04); }, "a", "b", "", 0, 0},
      {"T-bar with stinger at 0.06 takes (a cut without a stinger)", [](Engine& e) { e.transitionType = "stinger"; }, [](Engine& e) { e.setTbar(0.06); }, "b", "a", "", 0, 1},
      {"abort at rest", nothing, [](Engine& e) { e.abortTransition(); }, "a", "b", "", 0, 0},
      {"abort during a take", [](Engine& e) { e.take(); }, [](Engine& e) { e.abortTransition(); }, "a", "b", "", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = EngineFixture::make(EngineFixture::threeScenes());
    ASSERT_TRUE(e);
    c.setup(*e);
    int changes = 0;
    e->onChange.push_back([&] { ++changes; });
    c.act(*e);
    EXPECT_EQ(e->programId, c.program);
    EXPECT_EQ(e->previewId, c.preview);
    EXPECT_EQ(e->trans ? e->trans->type : "", c.trans);
    if (e->trans) EXPECT_DOUBLE_EQ(e->trans->p, c.p);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST(Switching, StingerTakeRunsTheStingerAndCutStopsIt) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::VirtualTime time;
  auto e = EngineFixture::make(EngineFixture::threeScenes());
  ASSERT_TRUE(e);
  ReadyStinger st;
  EngineLinks::shared().stinger = [&] { return static_cast<Stinger*>(&st); };
  int mediaIns = 0;
  EngineLinks::shared().mediaIn = [&](const std::string&, const std::string&) { ++mediaIns; };
  e->take(std::make_pair("stinger", 0.0));
  ASSERT_TRUE(e->trans);
  EXPECT_EQ(e->trans->type, "stinger");
  EXPECT_EQ(e->trans->ms, 0);
  EXPECT_EQ(mediaIns, 0);  // incoming media start at the cut point, not here
  e->cut();
  EXPECT_FALSE(e->trans);
  EXPECT_EQ(st.stops, 1);
  EXPECT_EQ(e->programId, "b");
  EngineLinks::shared() = EngineLinks{};
}

TEST(Switching, DeletedScenesLeaveProgramBlackAndPreviewEmptyAndTakeTheirStagedCopies) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::VirtualTime time;
  json studio = EngineFixture::threeScenes();
  studio["scenes"].push_back(json::parse(R"({"id":"s","name":"Alpha staged","stagedFor":"a"})"));
  auto e = EngineFixture::make(studio);
  ASSERT_TRUE(e);
  e->take();
  e->edit([](Studio& s) { std::erase_if(s.scenes, [](const Scene& sc) { return sc.id == "a" || sc.id == "b"; }); });
  EXPECT_EQ(e->programId, "");
  EXPECT_EQ(e->previewId, "");
  EXPECT_FALSE(e->trans);  // its scenes are gone
  EXPECT_FALSE(e->studio.scene("s"));
}
