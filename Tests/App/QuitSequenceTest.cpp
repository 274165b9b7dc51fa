#include <gtest/gtest.h>

#include "App/QuitSequence.h"
#include "App/RunLog.h"
#include "Helpers/Dictionary.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
struct Fixture {
  TempDir dir;
  RunLog journal{dir.path()};
  QuitSequence quit;
  std::vector<std::string> done;
  int exitStatus = -1;
  bool engine = true;

  Fixture() {
    journal.start();
    auto mark = [this](std::string what) { return [this, what] { done.push_back(what); }; };
    quit.hasEngine = [this] { return engine; };
    quit.afterConsent = {mark("settings without waiting")};
    quit.stopCapture = {mark("capture")};
    quit.closeRecordings = {[this](double) -> std::optional<std::string> {
      done.push_back("recordings");
      return std::nullopt;
    }};
    quit.endWorkers = [this](double) {
      done.push_back("workers");
      return std::vector<std::string>{};
    };
    quit.saveShow = {mark("show")};
    quit.saveSettings = {mark("settings")};
    quit.endActivities = {mark("activities")};
    quit.afterClean = {[this] { done.push_back(Dictionary::boolean(state(), "clean", false) ? "leave after clean" : "leave before clean"); }};
    quit.exit = [this](int status) { exitStatus = status; };
  }
  json state() { return json::parse(readFile(journal.statePath())); }
};
}  // namespace

TEST(QuitSequence, ShutdownRunsOnceInOrderAndMarksTheJournalClean) {
  Fixture f;
  f.quit.shutdown(f.journal);
  f.quit.shutdown(f.journal);
  EXPECT_EQ(f.done, (std::vector<std::string>{"capture", "recordings", "workers", "show", "settings", "settings", "activities",
                                              "leave after clean"}));
  EXPECT_EQ(f.exitStatus, 0);
  EXPECT_TRUE(Dictionary::boolean(f.state(), "clean", false));
  EXPECT_EQ(Dictionary::str(f.state(), "step", "?"), "");
  std::string log = readFile(f.journal.logPath());
  EXPECT_EQ(log.substr(log.size() - 13), "quit (clean)\n");
}

TEST(QuitSequence, WithoutAnEngineOnlyTheSettingsAreSaved) {
  Fixture f;
  f.engine = false;
  EXPECT_TRUE(f.quit.mayQuit());  // nothing to ask about
  f.quit.shutdown(f.journal);
  EXPECT_EQ(f.done, (std::vector<std::string>{"capture", "recordings", "workers", "settings", "activities", "leave after clean"}));
}

TEST(QuitSequence, Consent) {
  struct Case {
    bool meeting, show, quits;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {true, true, true, {"meeting", "show", "settings without waiting"}},
      {true, false, false, {"meeting", "show", "settings without waiting"}},  // settings saved anyway
      {false, true, false, {"meeting"}},                                      // the show store is not asked
  };
  for (const auto& c : cases) {
    Fixture f;
    f.quit.meetingConsent = [&] {
      f.done.push_back("meeting");
      return c.meeting;
    };
    f.quit.showConsent = [&] {
      f.done.push_back("show");
      return c.show;
    };
    EXPECT_EQ(f.quit.mayQuit(), c.quits);
    EXPECT_EQ(f.done, c.asked);
    EXPECT_FALSE(f.quit.ended());
  }
}

TEST(QuitSequence, QueuedWritesAreWaitedForAtMostTwoSeconds) {
  VirtualTime time;
  Fixture f;
  std::vector<double> given;
  // The first queue takes 1.5 s; the second may then wait only what is left of the 2 s.
  f.quit.drains = {[&](double s) {
                     given.push_back(s);
                     time.clock.advance(1.5);
                     return true;
                   },
                   [&](double s) {
                     given.push_back(s);
                     time.clock.advance(s);
                     return false;
                   }};
  f.quit.shutdown(f.journal);
  ASSERT_EQ(given.size(), 2u);
  EXPECT_DOUBLE_EQ(given[0], 2.0);
  EXPECT_NEAR(given[1], 0.5, 1e-9);
  EXPECT_NE(readFile(f.journal.logPath()).find("quit: queued writes still running after 2 s"), std::string::npos);
  EXPECT_TRUE(Dictionary::boolean(f.state(), "clean", false));
}

TEST(QuitSequence, SlowStepsAreJournalled) {
  VirtualTime time;
  Fixture f;
  f.quit.stopCapture = {[&] { time.clock.advance(0.7); }};
  f.quit.saveShow = {[&] { time.clock.advance(0.2); }};
  f.quit.shutdown(f.journal);
  std::string log = readFile(f.journal.logPath());
  EXPECT_NE(log.find("quit step capture took 700 ms"), std::string::npos) << log;
  EXPECT_EQ(log.find("quit step save show"), std::string::npos);
}

TEST(QuitSequence, RecordingsCloseWithinTheirBoundAndAWorkerLeftRunningIsNamed) {
  VirtualTime time;
  Fixture f;
  std::vector<double> given;
  // The first recording takes 2 s of the 3; the second may wait only what is left.
  f.quit.closeRecordings = {[&](double s) -> std::optional<std::string> {
                              given.push_back(s);
                              time.clock.advance(2);
                              return "recording closed with 240 frames";
                            },
                            [&](double s) -> std::optional<std::string> {
                              given.push_back(s);
                              return std::nullopt;  // nothing was recording
                            }};
  f.quit.endWorkers = [&](double s) {
    given.push_back(s);
    return std::vector<std::string>{"NDI finder"};
  };
  f.quit.shutdown(f.journal);
  EXPECT_EQ(given, (std::vector<double>{3.0, 1.0, 2.0}));
  std::string log = readFile(f.journal.logPath());
  EXPECT_NE(log.find("quit: recording closed with 240 frames\n"), std::string::npos) << log;
  EXPECT_NE(log.find("quit: worker NDI finder left running; the exit ends it\n"), std::string::npos) << log;
  EXPECT_EQ(f.exitStatus, 0) << "a worker left running does not hold the quit";
  EXPECT_TRUE(Dictionary::boolean(f.state(), "clean", false));
}
