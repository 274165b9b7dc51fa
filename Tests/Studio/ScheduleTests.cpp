// The schedule in virtual time, in Berlin: which entry fires at a check, how repeating entries
// move (by calendar days, across a daylight-saving change), the cue programme's timing, a
// scheduled end that only ends the stream its entry started, and going live on a source start.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <cstdlib>
#include <ctime>

#include "Control/ScheduleDates.h"
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Platform/Gpu/GpuContext.h"
#include "Control/SettingsRuntime.h"
#include "Graphics/Graphics.h"
#include "Model/AppSettings.h"
#include "Support/TestSupport.h"

namespace {
QDateTime berlin(const char* text) { return QDateTime::fromString(text, Qt::ISODate); }

struct Schedule : ::testing::Test {
  void SetUp() override {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    ScheduleDates::scheduleTestList() = json::array();
    SettingsRuntime::state() = {};
    auto& l = SettingsRuntime::links();
    l = {};
    l.live = [this] { return live; };
    l.readyCount = [] { return 1; };
    l.goLive = [this] {
      live = true;
      wentLive += 1;
      mark += 1;
    };
    l.endStream = [this] {
      live = false;
      ended += 1;
    };
    l.streamMark = [this] { return std::to_string(mark); };
    l.outputRunning = [this] { return running; };
    l.recordingOnly = [this] { return recordingOnly; };
  }
  void TearDown() override {
    SettingsRuntime::stopProgram();
    ScheduleDates::scheduleTestList().reset();
    SettingsRuntime::links() = {};
  }
  json entry(const json& e) {
    ScheduleDates::scheduleTestList() = json::array({e});
    return e;
  }
  json first() const { return ScheduleDates::list()[0]; }
  TestSupport::VirtualTime time;
  bool live = false, running = false, recordingOnly = false;
  int wentLive = 0, ended = 0, mark = 0;
};
}  // namespace

TEST_F(Schedule, WhichEntriesFireAndHowTheyMove) {
  QDateTime now = berlin("2026-06-10T20:00:00");
  struct Case {
    const char* name;
    json e;
    long fired;
    std::string startAt;  // after the check; empty: unchanged
    json enabled;         // after the check; null: unchanged
  };
  auto at = [&](qint64 secs) { return ScheduleDates::iso(now.addSecs(secs)); };
  const Case cases[] = {
      {"once, 5 s ago", {{"id", "a"}, {"startAt", at(-5)}}, 1, "", false},
      {"daily, 5 s ago: a day later", {{"id", "a"}, {"startAt", at(-5)}, {"repeat", "daily"}}, 1, at(-5 + 86400), nullptr},
      {"weekly, 5 s ago", {{"id", "a"}, {"startAt", at(-5)}, {"repeat", "weekly"}}, 1, at(-5 + 7 * 86400), nullptr},
      {"in 20 s: not yet", {{"id", "a"}, {"startAt", at(20)}}, 0, "", nullptr},
      {"once, 700 s late: left alone", {{"id", "a"}, {"startAt", at(-700)}}, 0, "", nullptr},
      {"daily, 3 days missed: moved on", {{"id", "a"}, {"startAt", at(-3 * 86400 - 3600)}, {"repeat", "daily"}}, 0, at(-3600 + 86400), nullptr},
      {"daily, latest occurrence 300 s ago: fires it", {{"id", "a"}, {"startAt", at(-2 * 86400 - 300)}, {"repeat", "daily"}}, 1,
       at(-300 + 86400), nullptr},
      {"disabled", {{"id", "a"}, {"startAt", at(-5)}, {"enabled", 0}}, 0, "", nullptr},
      {"unreadable start", {{"id", "a"}, {"startAt", "soon"}}, 0, "", nullptr},
  };
  for (const auto& c : cases) {
    SettingsRuntime::state().firedCount = 0;
    entry(c.e);
    SettingsRuntime::checkSchedule(now, false);
    EXPECT_EQ(SettingsRuntime::state().firedCount, c.fired) << c.name;
    EXPECT_EQ(first()["startAt"], c.startAt.empty() ? c.e["startAt"] : json(c.startAt)) << c.name;
    if (!c.enabled.is_null()) EXPECT_EQ(first()["enabled"], c.enabled) << c.name;
    SettingsRuntime::checkSchedule(now, false);
    EXPECT_EQ(SettingsRuntime::state().firedCount, c.fired) << c.name << ": a second check fires nothing";
  }
}

TEST_F(Schedule, DailyKeepsItsLocalTimeAcrossDaylightSaving) {
  // Summer time starts in the night of 29 March 2026: the next 10:00 is 23 hours later.
  QDateTime start = berlin("2026-03-28T10:00:00");
  entry({{"id", "a"}, {"startAt", ScheduleDates::iso(start)}, {"repeat", "daily"}});
  SettingsRuntime::checkSchedule(start.addSecs(5), false);
  auto next = ScheduleDates::date(first()["startAt"]);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->toLocalTime().time(), QTime(10, 0));
  EXPECT_EQ(start.secsTo(*next), 23 * 3600);
}

TEST_F(Schedule, CuesRunAtTheirOffsetsThenTheProgrammeEnds) {
  TestSupport::LogCapture log;
  QDateTime now = QDateTime::currentDateTime();
  SettingsRuntime::startProgram({{"id", "p"}, {"cues", json::array({{{"id", "a"}, {"at", 0}, {"action", "banner"}, {"text", "One"}},
                                                                      {{"id", "b"}, {"at", 6}, {"action", "bannerHide"}},
                                                                      {{"id", "b"}, {"at", 9}, {"action", "lower"}, {"text", "Two"}},
                                                                      {{"at", -3}, {"action", "tickerHide"}},
                                                                      {{"id", "x"}, {"at", 1}}})}},
                                now.addSecs(-5));
  auto& prog = SettingsRuntime::state().program;
  ASSERT_TRUE(prog);
  EXPECT_EQ(prog->cues.size(), 4u) << "a cue without an action is dropped";
  EXPECT_TRUE(Graphics::shared().banner.on) << "due at once";
  time.clock.advance(0.6);
  EXPECT_TRUE(Graphics::shared().banner.on);
  time.clock.advance(0.5);
  EXPECT_FALSE(Graphics::shared().banner.on) << "at 6 s";
  EXPECT_FALSE(Graphics::shared().lower.on);
  time.clock.advance(3);
  EXPECT_TRUE(Graphics::shared().lower.on) << "the second cue with the same id still runs, at 9 s";
  EXPECT_TRUE(prog);
  time.clock.advance(3.1);
  EXPECT_FALSE(SettingsRuntime::state().program) << "3 s after the last cue";
  EXPECT_TRUE(log.contains("schedule: run of show ended"));
  Graphics::shared().setLower(json{{"on", false}});
}

TEST_F(Schedule, AScheduledEndEndsOnlyTheStreamItStarted) {
  struct Case {
    const char* name;
    bool liveBefore;
    bool restart;  // the stream was ended and another started meanwhile
    int ended;
  };
  const Case cases[] = {{"its own stream", false, false, 1}, {"already live: not its stream", true, false, 0}, {"another stream now", false, true, 1}};
  for (const auto& c : cases) {
    live = c.liveBefore;
    ended = 0;
    QDateTime now = QDateTime::currentDateTime();
    entry({{"id", "e"}, {"startAt", ScheduleDates::iso(now.addSecs(-1))}, {"durationMin", 1}, {"cues", json::array({{{"at", 0}, {"action", "x"}}})}});
    SettingsRuntime::checkSchedule(now, true);
    if (c.restart) {
      live = false;
      ended += 1;  // the operator ended it
      SettingsRuntime::links().goLive();
    }
    time.clock.advance(61);
    EXPECT_EQ(ended, c.ended) << c.name;
    EXPECT_FALSE(SettingsRuntime::state().program) << c.name << ": its cues stop in every case";
  }
}

TEST_F(Schedule, NumbersThatAreNotNumbersAreNotGiven) {
  for (json v : {json(-1), json("abc"), json(nullptr), json("1e999")}) {
    EXPECT_FALSE(SettingsRuntime::count(json{{"durationMin", v}}, "durationMin")) << v.dump();
  }
  EXPECT_EQ(SettingsRuntime::count(json{{"at", "2.5"}}, "at"), 2.5);
}

TEST_F(Schedule, GoesLiveOnASourceStartNotOnARecording) {
  AppSettings::shared().set({"automation"}, json{{"goLiveOnSource", true}, {"endAfterSourceLostMin", 1}});
  running = true;
  recordingOnly = true;
  SettingsRuntime::automationTick();
  EXPECT_EQ(wentLive, 0) << "a recording alone";
  running = false;
  SettingsRuntime::automationTick();
  running = true;
  recordingOnly = false;
  SettingsRuntime::automationTick();
  EXPECT_EQ(wentLive, 1);
  SettingsRuntime::automationTick();
  EXPECT_EQ(wentLive, 1) << "only the rising edge";
  running = false;
  SettingsRuntime::automationTick();
  time.clock.advance(59);
  SettingsRuntime::automationTick();
  EXPECT_EQ(ended, 0);
  time.clock.advance(1);
  SettingsRuntime::automationTick();
  EXPECT_EQ(ended, 1) << "the source gone for a minute ends the stream";
  AppSettings::shared().remove({"automation"});
}

TEST_F(Schedule, ToggleLiveAsksForASecondPressWithinThreeSeconds) {
  std::vector<std::string> toasts;
  SettingsRuntime::links().toast = [&](const std::string& t) { toasts.push_back(t); };
  live = true;
  SettingsRuntime::toggleLive(true);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(toasts.back(), "Press the shortcut again within 3 seconds to end the stream.");
  time.clock.advance(3.5);
  SettingsRuntime::toggleLive(true);
  EXPECT_EQ(ended, 0) << "too late: armed again";
  time.clock.advance(1);
  SettingsRuntime::toggleLive(true);
  EXPECT_EQ(ended, 1);
}

TEST_F(Schedule, ASceneCueWaitsForARunningTransition) {
  ASSERT_TRUE(GpuContext::shared().available());
  EngineLinks::shared() = EngineLinks{};
  auto engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36","sources":[],
    "scenes":[{"id":"a","name":"Alpha"},{"id":"b","name":"Beta"},{"id":"c","name":"Gamma"}],
    "programId":"a","previewId":"b","transition":{"type":"fade","ms":500}})")));
  ASSERT_TRUE(engine);
  Engine::setShared(engine.get());
  engine->take();
  ASSERT_TRUE(engine->trans);
  SettingsRuntime::startProgram({{"id", "p"}, {"cues", json::array({{{"id", "s"}, {"at", 0}, {"action", "scene"}, {"scene", "Gamma"}}})}},
                                QDateTime::currentDateTime());
  EXPECT_TRUE(SettingsRuntime::state().program->fired.empty()) << "held while the transition runs";
  engine->finish();
  SettingsRuntime::tickProgram();
  EXPECT_EQ(SettingsRuntime::state().program->fired.size(), 1u);
  EXPECT_EQ(engine->previewId, "c") << "then Gamma goes to Program with a transition of its own";
  EXPECT_TRUE(engine->trans);
  SettingsRuntime::stopProgram();
  Engine::setShared(nullptr);
}
