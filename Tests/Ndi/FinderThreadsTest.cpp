// The finder's threads end with it: an ended finder cuts a long discovery short and joins its
// finder threads, however many restarts came before; the shared finder is left running for the
// end of the test run to end, as the quit does. Also built with ThreadSanitizer (Tests/NdiTsan),
// where the end of the run is part of the test. (No main-queue hops here: Qt is not built with
// ThreadSanitizer, so its queue's lock would look like no lock at all.)
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "NdiDouble.h"
#include "Platform/Ndi/NdiFinder.h"

namespace {
bool waitFor(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
}  // namespace

TEST(NdiFinderThreads, AnEndedFinderCutsADiscoveryShortAndJoinsEveryThread) {
  NdiDouble::fake("Ending Probe=ffffff");
  int64_t live = NdiDouble::stat("finders");
  Ndi::Finder f(&NdiDouble::lib());
  f.start();
  for (int i = 0; i < 3; ++i) f.restart();  // superseded threads still ending
  std::optional<std::vector<Ndi::Found>> got;
  std::thread asker([&] { got = f.discover(60); });  // a fresh finder: the whole minute
  ASSERT_TRUE(waitFor([&] { return f.find("ending probe").has_value(); }, 5));
  EXPECT_TRUE(f.end(5)) << "the finder threads end within the bound";
  asker.join();  // and the discovery answered
  EXPECT_EQ(f.threads(), 0);
  EXPECT_EQ(NdiDouble::stat("finders"), live) << "every finder thread released its instance";
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ(got->front().name, "Ending Probe");
  // Ended for good: nothing starts again, a discovery answers at once with what was listed.
  f.restart();
  EXPECT_EQ(f.threads(), 0);
  EXPECT_EQ(f.discover(60), *got);
}

TEST(NdiFinderThreads, TheSharedFinderIsLeftRunningForTheEndOfTheRun) {
  // Nothing here ends it: the test entry ends the run's workers before the statics go; a finder
  // thread inside the runtime at that moment was the crash at exit.
  NdiDouble::fake("Shared Probe=ffffff");
  auto& shared = Ndi::Finder::shared();
  shared.start();
  ASSERT_TRUE(waitFor([&] { return shared.find("shared probe").has_value(); }, 5));
  EXPECT_GE(shared.threads(), 1);
}
