#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Dispatch/Workers.h"
#include "Support/TestSupport.h"

TEST(Timer, OnceRestartsAsADebounce) {
  TestSupport::VirtualTime time;
  Timer t;
  int fired = 0;
  for (int i = 0; i < 3; ++i) {
    t.once(0.5, [&] { ++fired; });
    time.clock.advance(0.2);
  }
  EXPECT_EQ(fired, 0);
  time.clock.advance(0.3);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t.active());
}

TEST(Timer, RepeatsUntilStoppedAndNeverFiresAfterDestruction) {
  TestSupport::VirtualTime time;
  int fired = 0;
  {
    Timer t;
    t.repeat(1.0, [&] { ++fired; });
    time.clock.advance(3.5);
    EXPECT_EQ(fired, 3);
  }
  time.clock.advance(5);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(time.clock.pending(), 0u);
}

TEST(Timer, CallbackMayRestartItsOwnTimer) {
  TestSupport::VirtualTime time;
  Timer t;
  int fired = 0;
  std::function<void()> again = [&] {
    if (++fired < 3) t.once(1.0, again);
  };
  t.once(1.0, again);
  time.clock.advance(10);
  EXPECT_EQ(fired, 3);
}

TEST(SerialQueue, RunsInOrderAndDrains) {
  SerialQueue q("test");
  std::vector<int> seen;
  for (int i = 0; i < 100; ++i) q.async([&seen, i] { seen.push_back(i); });
  EXPECT_TRUE(q.drain(5));
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  int v = 0;
  q.sync([&] { v = 7; });
  EXPECT_EQ(v, 7);
}

TEST(SerialQueue, DrainGivesUpAfterItsBound) {
  SerialQueue q("slow");
  std::atomic<bool> release{false};
  q.async([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  EXPECT_FALSE(q.drain(0.05));
  release = true;
  EXPECT_TRUE(q.drain(5));
}

TEST(SerialQueue, AnOwnerReleasedInsideItsOwnTaskFinishesTheQueue) {
  // A device object owning its queue, whose last reference is dropped by one of the queue's
  // own tasks: the queue goes away on its own thread and the tasks after it still run.
  struct Owner {
    SerialQueue queue{"owner"};
  };
  auto owner = std::make_shared<Owner>();
  std::promise<void> later;
  auto laterRan = later.get_future();
  std::promise<void> gate;
  auto open = gate.get_future().share();
  owner->queue.async([held = owner, open]() mutable {
    open.wait();
    held.reset();  // the queue is destroyed here, on its own thread
  });
  owner->queue.async([&later] { later.set_value(); });
  owner.reset();
  gate.set_value();
  EXPECT_EQ(laterRan.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(Workers::end(5).empty()) << "its thread was adopted and is joined at the end";
  EXPECT_EQ(Workers::adopted(), 0u);
}

TEST(SerialQueue, ALetGoQueueFinishesItsTasksWithoutHoldingUpItsOwner) {
  auto q = std::make_unique<SerialQueue>("let go");
  std::atomic<bool> release{false};
  std::atomic<int> ran{0};
  q->async([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ran += 1;
  });
  q->async([&] { ran += 1; });
  SerialQueue::letGo(std::move(q));  // returns with the first task still blocked
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(Workers::end(0.05), std::vector<std::string>{"let go"}) << "still running, and named";
  release = true;
  EXPECT_TRUE(Workers::end(5).empty());
  EXPECT_EQ(ran, 2) << "every task queued before it was let go ran";
}

TEST(Dispatch, MainHopRunsOnTheMainThread) {
  std::atomic<bool> ran{false};
  std::atomic<bool> onMain{false};
  std::thread worker([&] {
    Dispatch::main([&] {
      onMain = Dispatch::onMain();
      ran = true;
    });
  });
  worker.join();
  EXPECT_TRUE(TestSupport::waitUntil([&] { return ran.load(); }));
  EXPECT_TRUE(onMain);
}
