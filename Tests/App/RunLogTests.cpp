#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "App/RunLog.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Files.h"
#include "Support/TestSupport.h"

namespace {
std::vector<std::string> logLines(const RunLog& log) {
  std::vector<std::string> out;
  std::string text = TestSupport::readFile(log.logPath());
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) out.push_back(text.substr(start, nl - start));
  return out;
}
}  // namespace

TEST(RunLog, FirstRunWritesStateAndCreatesTheLog) {
  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  RunLog log(dir.path());
  log.start();
  auto state = json::parse(TestSupport::readFile(log.statePath()));
  EXPECT_EQ(state.size(), 6u);
  EXPECT_EQ(state["clean"], false);
  EXPECT_EQ(state["step"], "");
  EXPECT_EQ(state["pid"], ::getpid());
  auto lines = logLines(log);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" start " + RunLog::version() + " pid "), std::string::npos);
  EXPECT_NE(lines[1].find(" machine linux "), std::string::npos);
  log.done("quit");
}

TEST(RunLog, UncleanPreviousRunIsReportedWithItsStep) {
  struct Case {
    json previous;
    std::string ending;  // empty: no report
  };
  const Case cases[] = {
      {{{"clean", false}, {"step", "quit: save show"}, {"version", "0.9"}, {"startedAt", 1000}, {"lastAlive", 2000}},
       "Last sign of life 1970-01-01T00:00:02.000Z, during \"quit: save show\""},
      {{{"clean", false}, {"step", ""}}, "Last sign of life 1970-01-01T00:00:00.000Z"},
      {{{"pid", 1}}, "Last sign of life 1970-01-01T00:00:00.000Z"},
      {{{"clean", true}}, ""},
      {json::array({1, 2}), ""},
  };
  for (const auto& c : cases) {
    TestSupport::TempDir dir;
    TestSupport::VirtualTime time;
    TestSupport::writeFile(dir.file("run-state.json"), c.previous.dump());
    RunLog log(dir.path());
    log.start();
    auto lines = logLines(log);
    bool reported = lines[0].find("ended without quitting: force-quit, killed or crashed.") != std::string::npos;
    EXPECT_EQ(reported, !c.ending.empty()) << c.previous.dump();
    if (reported) {
      EXPECT_TRUE(lines[0].size() >= c.ending.size() && lines[0].compare(lines[0].size() - c.ending.size(), c.ending.size(), c.ending) == 0)
          << lines[0];
    }
    log.done("quit");
  }
  {
    TestSupport::TempDir dir;
    TestSupport::VirtualTime time;
    TestSupport::writeFile(dir.file("run-state.json"), "{\"clean\":false,\"version\":\"0.9\"}");
    RunLog log(dir.path());
    log.start();
    EXPECT_NE(logLines(log)[0].find("previous run (0.9, started 1970-01-01T00:00:00.000Z) ended"), std::string::npos);
    log.done("quit");
  }
}

TEST(RunLog, HeartbeatStepsAndCleanEnd) {
  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  RunLog log(dir.path());
  log.start();
  double first = log.current()["lastAlive"];
  time.clock.advance(15.0);
  double beat = json::parse(TestSupport::readFile(log.statePath()))["lastAlive"];
  EXPECT_NEAR(beat - first, 15000.0, 1.0);
  log.step("quit: save show");
  EXPECT_EQ(json::parse(TestSupport::readFile(log.statePath()))["step"], "quit: save show");
  log.done("quit");
  auto state = json::parse(TestSupport::readFile(log.statePath()));
  EXPECT_EQ(state["clean"], true);
  EXPECT_EQ(state["step"], "");
  EXPECT_EQ(logLines(log).back().substr(25), "quit (clean)");
  time.clock.advance(60.0);  // the heartbeat stopped
  EXPECT_EQ(json::parse(TestSupport::readFile(log.statePath()))["lastAlive"], state["lastAlive"]);
}

TEST(RunLog, LogIsTrimmedOnlyPastTwoMebibytes) {
  for (auto [size, trimmed] : {std::pair{2097000, true}, std::pair{2097152 - 30, false}}) {
    TestSupport::TempDir dir;
    TestSupport::VirtualTime time;
    RunLog log(dir.path());
    TestSupport::writeFile(log.logPath(), std::string(static_cast<size_t>(size), 'x'));
    log.note(std::string(trimmed ? 200 : 4, 'y'));  // the line adds 25 bytes of time stamp and a space
    size_t length = TestSupport::readFile(log.logPath()).size();
    if (trimmed) EXPECT_EQ(length, 1048576u);
    else EXPECT_EQ(length, 2097152u - 30 + 25 + 4 + 1);
  }
}

TEST(RunLog, UnopenableLogIsLeftAlone) {
  // A folder in the log's place cannot be opened for writing by any user, root included.
  TestSupport::TempDir dir;
  RunLog log(dir.path());
  Files::makeFolders(log.logPath());
  TestSupport::writeFile(log.logPath() + "/kept", "old\n");
  log.note("new");
  EXPECT_TRUE(std::filesystem::is_directory(log.logPath())) << "not replaced by a new log";
  EXPECT_EQ(TestSupport::readFile(log.logPath() + "/kept"), "old\n");
}

TEST(RunLog, ALinkPlantedForTheLogIsNeverFollowed) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir.file("victim"), "untouched\n");
  RunLog log(dir.file("data"));
  Files::makeFolders(dir.file("data"));
  ASSERT_EQ(::symlink(dir.file("victim").c_str(), log.logPath().c_str()), 0);
  log.note("a line");
  EXPECT_EQ(TestSupport::readFile(dir.file("victim")), "untouched\n");
}
