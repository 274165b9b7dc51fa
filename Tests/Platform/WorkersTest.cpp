// Threads that always have an owner: a worker is waited for within a bound and joined; one let go
// on its own thread, or handed over, is joined by `Workers`, whose end asks the adopted ones to
// stop and names those that do not.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Platform/Dispatch/Workers.h"

namespace {
// Spins until `go`, as a worker blocked in a library call would wait.
void hold(const std::atomic<bool>& go) {
  while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

TEST(Worker, WaitsWithinItsBoundThenJoins) {
  std::atomic<bool> go{false};
  Worker w("held", [&] { hold(go); });
  EXPECT_TRUE(w.joinable());
  EXPECT_FALSE(w.wait(0.05));
  EXPECT_FALSE(w.ended());
  EXPECT_TRUE(w.joinable()) << "a wait that gave up leaves it to its owner";
  go = true;
  EXPECT_TRUE(w.wait(5));
  EXPECT_TRUE(w.ended());
  EXPECT_FALSE(w.joinable());
  EXPECT_TRUE(Worker().wait(0)) << "nothing to wait for";
}

TEST(Worker, WhatTheBodyHeldIsGoneOnceItHasEnded) {
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  Worker w("holder", [held = std::move(held)] {});
  ASSERT_TRUE(w.wait(5));
  EXPECT_TRUE(watch.expired());
}

TEST(Worker, LetGoOnItsOwnThreadItIsAdoptedAndJoinedLater) {
  auto slot = std::make_shared<std::unique_ptr<Worker>>();
  std::atomic<bool> go{false};
  std::atomic<bool> done{false};
  *slot = std::make_unique<Worker>("self", [slot, &go, &done] {
    hold(go);
    slot->reset();  // the owner goes in the worker's own body
    done = true;
  });
  go = true;
  while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(Workers::end(5).empty());
  EXPECT_EQ(Workers::adopted(), 0u);
}

TEST(Workers, EndAsksTheAdoptedToStopAndNamesTheOnesThatDoNot) {
  std::atomic<bool> polite{false}, stuck{false};
  int asked = 0;
  Workers::adopt(Worker("polite", [&] { hold(polite); }), [&] {
    asked += 1;
    polite = true;
  });
  Workers::adopt(Worker("stuck", [&] { hold(stuck); }));  // no way to ask it
  Workers::adopt(Worker("quick", [] {}));
  EXPECT_EQ(Workers::end(0.2), std::vector<std::string>{"stuck"});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Workers::adopted(), 1u) << "the one left running is kept, never destroyed under itself";
  stuck = true;
  EXPECT_TRUE(Workers::end(5).empty());
  EXPECT_EQ(Workers::adopted(), 0u);
}

TEST(Workers, EndRunsTheWholeRunEndingsWithinTheTimeLeft) {
  // Registered for the rest of the run (every later end calls it again): it must stay harmless.
  static std::atomic<int> calls{0};
  static double given = -1;
  Workers::atEnd("whole run", [](double seconds) {
    calls += 1;
    given = seconds;
    return true;
  });
  EXPECT_TRUE(Workers::end(3).empty());
  EXPECT_EQ(calls, 1);
  EXPECT_GT(given, 0.0);
  EXPECT_LE(given, 3.0);
}
