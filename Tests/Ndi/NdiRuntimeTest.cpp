// Finding and binding the NDI runtime, and the finder that lists the senders on the network.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "NdiDouble.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Ndi/NdiFinder.h"
#include "Support/TestSupport.h"

namespace {
std::string variantOf(const Ndi::Lib& l) {
  auto fn = reinterpret_cast<const char* (*)()>(dlsym(l.handle, "vlndi_variant"));
  return fn ? fn() : "?";
}
}  // namespace

TEST(NdiRuntime, TheFirstCandidateThatLoadsBindsAndInitialisesWins) {
  using NdiDouble::variant;
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    const char* loaded;  // nullptr: no runtime
    bool v3;
  } cases[] = {
      {"missing files are skipped", {"/nonexistent/libndi.so.6", variant("full")}, "full", true},
      {"first of several wins", {variant("v2"), variant("full")}, "v2", false},
      {"a runtime that refuses to initialise counts as absent", {variant("noinit"), variant("full")}, "full", true},
      {"only a refusing runtime", {variant("noinit")}, nullptr, false},
      {"a library without the functions", {"libc.so.6"}, nullptr, false},
      {"nothing found", {}, nullptr, false},
  };
  for (const Case& c : cases) {
    std::optional<Ndi::Lib> l = Ndi::Lib::open(c.paths);
    ASSERT_EQ(l.has_value(), c.loaded != nullptr) << c.what;
    if (!l) continue;
    EXPECT_EQ(variantOf(*l), c.loaded) << c.what;
    EXPECT_EQ(l->captureV3 != nullptr, c.v3) << c.what;
    EXPECT_EQ(l->freeAudioV3 != nullptr, c.v3) << c.what;
    EXPECT_TRUE(l->findDestroy && l->captureV2 && l->noConnections) << c.what;
  }
}

TEST(NdiRuntime, SearchLooksForVersion6ThenVersion5InFixedPlacesThenTheLoader) {
  auto paths = Ndi::Lib::searchPaths();
  std::vector<std::string> fixed(paths.end() - 6, paths.end());
  EXPECT_EQ(fixed, (std::vector<std::string>{"/usr/local/lib/libndi.so.6", "/usr/lib/libndi.so.6", "libndi.so.6",
                                             "/usr/local/lib/libndi.so.5", "/usr/lib/libndi.so.5", "libndi.so.5"}));
  EXPECT_EQ(paths.front(), NdiDouble::variant("full")) << "a test run names its stand-in first";
}

TEST(NdiRuntime, ConnectNeedsANameOrAnAddress) {
  const Ndi::Lib& l = NdiDouble::lib();
  NdiDouble::fake("Connect Probe=00ff00,url=10.0.0.7:5961");
  EXPECT_EQ(l.connect("", ""), nullptr);
  int64_t before = NdiDouble::stat("receivers");
  for (auto [name, url] : {std::pair{"Connect Probe", ""}, {"", "10.0.0.7:5961"}, {"Connect Probe", "10.0.0.7:5961"}}) {
    Ndi::Instance r = l.connect(name, url);
    ASSERT_NE(r, nullptr) << name << " " << url;
    EXPECT_EQ(l.noConnections(r), 1) << "reached the sender: " << name << " " << url;
    l.recvDestroy(r);
  }
  Ndi::Instance wrong = l.connect("Connect Probe", "10.0.0.8:5961");
  EXPECT_EQ(l.noConnections(wrong), 0) << "an address names one computer";
  l.recvDestroy(wrong);
  EXPECT_EQ(NdiDouble::stat("receivers"), before);
}

TEST(NdiFinder, FindsIgnoringCaseAndSortsNamesNaturally) {
  NdiDouble::fake("FINDER Cam 10=000000;finder cam 2=000000");
  Ndi::Finder f(&NdiDouble::lib());
  f.start();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return f.find("finder cam 10").has_value(); }, 5));
  EXPECT_EQ(f.find("Finder CAM 10")->name, "FINDER Cam 10");
  EXPECT_FALSE(f.find(""));
  EXPECT_FALSE(f.find("Finder Cam"));

  std::vector<Ndi::Found> list{{"Cam 10", ""}, {"cam 2", ""}, {"Booth", ""}, {"Cam 9", ""}, {"Cam", ""}, {"Cam 02b", ""}, {"Cam 2a", ""}};
  Ndi::Finder::sortByName(list);
  std::vector<std::string> names;
  for (auto& e : list) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Booth", "Cam", "cam 2", "Cam 2a", "Cam 02b", "Cam 9", "Cam 10"}));
}

TEST(NdiFinder, DiscoveryWaitsOutTheFinderYoungerThanTheTimeoutOnly) {
  Ndi::Finder none(nullptr);
  EXPECT_TRUE(none.discover(30).empty()) << "without a runtime: empty at once";
  EXPECT_EQ(none.age(), 0);

  NdiDouble::fake("Discover Probe=ffffff");
  Ndi::Finder f(&NdiDouble::lib());
  auto timed = [&](double timeout) {
    auto t0 = std::chrono::steady_clock::now();
    auto list = f.discover(timeout);
    return std::pair{list, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()};
  };
  auto [first, waited] = timed(1.0);
  EXPECT_GE(waited, 0.9) << "a fresh finder is given the whole timeout";
  EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](auto& e) { return e.name == "Discover Probe"; }));
  EXPECT_GE(f.age(), 1.0);
  auto [again, quick] = timed(1.0);
  EXPECT_LT(quick, 0.5) << "an older finder answers at once";
  EXPECT_EQ(again, first);
}

TEST(NdiFinder, ARestartEndsTheOldThreadWhichReleasesItsFinder) {
  Ndi::Finder f(&NdiDouble::lib());
  int64_t live = NdiDouble::stat("finders"), destroyed = NdiDouble::stat("findersDestroyed");
  f.setExtraIps(" 10.0.0.9 , 10.0.0.10 ");
  f.start();
  f.start();  // once per process
  ASSERT_TRUE(TestSupport::waitUntil([&] { return NdiDouble::stat("finders") == live + 1; }, 3));
  f.restart();
  EXPECT_LT(f.age(), 0.5) << "the age starts again";
  ASSERT_TRUE(TestSupport::waitUntil([&] { return f.threads() == 1 && NdiDouble::stat("findersDestroyed") == destroyed + 1; }, 3))
      << "the superseded thread ends after its wait and destroys its finder";
  EXPECT_EQ(NdiDouble::stat("finders"), live + 1);
}

TEST(NdiFinder, AsyncDiscoveryAnswersOnTheMainQueue) {
  NdiDouble::fake("Async Probe=ffffff");
  Ndi::Finder f(&NdiDouble::lib());
  std::optional<std::vector<Ndi::Found>> got;
  bool onMain = false;
  f.discoverAsync(0.5, [&](std::vector<Ndi::Found> list) {
    onMain = Dispatch::onMain();
    got = std::move(list);
  });
  EXPECT_FALSE(got) << "the caller is not blocked";
  ASSERT_TRUE(TestSupport::waitUntil([&] { return got.has_value(); }, 5));
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(std::any_of(got->begin(), got->end(), [](auto& e) { return e.name == "Async Probe"; }));
}

TEST(NdiFinder, AnEndedFinderAnswersAnAsyncDiscoveryAtOnce) {
  NdiDouble::fake("Late Probe=ffffff");
  Ndi::Finder f(&NdiDouble::lib());
  std::optional<std::vector<Ndi::Found>> pending, late;
  f.discoverAsync(60, [&](std::vector<Ndi::Found> list) { pending = std::move(list); });
  ASSERT_TRUE(TestSupport::waitUntil([&] { return f.find("late probe").has_value(); }, 5));
  EXPECT_TRUE(f.end(5)) << "the minute's wait is cut short";
  f.discoverAsync(60, [&](std::vector<Ndi::Found> list) { late = std::move(list); });
  EXPECT_EQ(f.threads(), 0) << "nothing starts once ended";
  ASSERT_TRUE(TestSupport::waitUntil([&] { return pending.has_value() && late.has_value(); }, 5));
  EXPECT_EQ(*late, *pending);
  EXPECT_TRUE(std::any_of(late->begin(), late->end(), [](auto& e) { return e.name == "Late Probe"; }));
}
