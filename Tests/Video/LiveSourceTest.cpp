// The live-source hand-off (one pending slot, one upload a tick) and the frame statistics.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>

#include "Engine/Sources/Latency.h"
#include "Engine/Sources/LiveSource.h"
#include "Support/TestSupport.h"

namespace {
class Probe : public LiveSource {
 public:
  using LiveSource::LiveSource;
  std::vector<double> uploaded;  // times of the frames turned into textures
  bool fail = false;

 protected:
  TexturePtr upload(const CpuFrame& frame) override {
    uploaded.push_back(frame.time);
    return fail ? nullptr : GpuTexture::make(2, 2);
  }
};

FramePtr frame(double time) {
  auto f = std::make_shared<CpuFrame>();
  f->width = f->height = 2;
  f->strides[0] = 8;
  f->planes[0].assign(16, 0);
  f->time = time;
  return f;
}

Source named(const std::string& name) {
  Source s;
  s.id = name;
  s.name = name;
  return s;
}
}  // namespace

TEST(LiveSource, TheNewestFrameWinsAndEachTickMakesAtMostOneTexture) {
  Probe p(named("cam"));
  int arrivals = 0;
  LiveSource::frameArrived() = [&] { ++arrivals; };
  p.push(frame(1), 100.0);
  p.push(frame(2), 100.5);
  p.update(0);
  EXPECT_EQ(p.uploaded, (std::vector<double>{2}));
  EXPECT_EQ(p.framesReceived(), 2);
  EXPECT_DOUBLE_EQ(p.shownPTS(), 100.5);
  p.update(0);
  EXPECT_EQ(p.uploaded.size(), 1u) << "no push since the last tick: nothing to upload";

  // Both pushes came before the main queue ran: they wake the engine once.
  TestSupport::waitUntil([&] { return arrivals == 1; }, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(arrivals, 1);
  // A frame without a time is counted and shown at the next tick, but wakes nobody.
  p.push(frame(3), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(arrivals, 1);
  p.update(0);
  EXPECT_EQ(p.framesReceived(), 3);
  EXPECT_DOUBLE_EQ(p.shownPTS(), 100.5);
  LiveSource::frameArrived() = nullptr;
}

// Cameras faster than the tick must not pile up wake-ups on the main queue: a backlog that
// grows faster than it drains keeps the main loop from ever seeing a quit or a signal.
TEST(LiveSource, ABurstFromManyThreadsQueuesOneWakeUpAtATime) {
  Probe a(named("a")), b(named("b"));
  int arrivals = 0;
  LiveSource::frameArrived() = [&] { ++arrivals; };
  std::vector<std::thread> producers;
  for (Probe* p : {&a, &b, &a, &b})
    producers.emplace_back([p] {
      for (int i = 0; i < 500; ++i) p->push(frame(i), 100.0 + i);
    });
  for (auto& t : producers) t.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(arrivals, 1);
  a.push(frame(1), 200.0);  // a later frame wakes it again
  QCoreApplication::processEvents();
  EXPECT_EQ(arrivals, 2);
  LiveSource::frameArrived() = nullptr;
}

TEST(LiveSource, AFrameThatCannotBeUploadedKeepsThePreviousPicture) {
  Probe p(named("card"));
  p.push(frame(1), 0);
  p.update(0);
  TexturePtr first = p.texture();
  ASSERT_TRUE(first) << "no OpenGL: the picture could not be uploaded";
  p.fail = true;
  p.push(frame(2), 0);
  p.update(0);
  EXPECT_EQ(p.texture(), first);
  EXPECT_EQ(p.uploaded.size(), 2u) << "the frame was taken all the same";
}

TEST(Latency, WindowsReportRatesAndLatenciesInTheirOrder) {
  Latency& l = Latency::shared();
  l.take(10);  // whatever other tests left
  l.engineFrames = [] { return int64_t(600); };
  for (double s : {0.0, -0.1, 5.0, 7.0}) l.add("compose", s);  // not recorded
  EXPECT_TRUE(l.take(10).latency.empty());

  for (int i = 0; i < 300; ++i) l.count("A");
  for (int i = 0; i < 250; ++i) l.count("B");
  l.add("screen", 0.02);
  l.add("compose", 0.05);
  l.add("compose", 4.999);
  l.add("arrive", 0.01);
  Latency::Lines w = l.take(10);
  EXPECT_EQ(w.rates, "inputs (frames/s): A 30.0 \u00b7 B 25.0 \u00b7 engine 60.0 frames/s");
  EXPECT_EQ(w.latency,
            "camera latency: arrive 10 ms (worst 10, 1 frames) \u00b7 compose 2524 ms (worst 4999, 2 frames) \u00b7 "
            "screen 20 ms (worst 20, 1 frames)");

  // Samples without frame counts: only the latency line; the engine count stays where it was.
  l.engineFrames = [] { return int64_t(900); };
  l.add("compose", 0.03);
  w = l.take(10);
  EXPECT_TRUE(w.rates.empty());
  EXPECT_EQ(w.latency, "camera latency: compose 30 ms (worst 30, 1 frames)");
  l.count("A");
  EXPECT_EQ(l.take(10).rates, "inputs (frames/s): A 0.1 \u00b7 engine 30.0 frames/s");
  // A window the busy main thread ended late, 30 s after it began: the rates are over 30 s.
  l.engineFrames = [] { return int64_t(2700); };
  for (int i = 0; i < 900; ++i) l.count("A");
  EXPECT_EQ(l.take(30).rates, "inputs (frames/s): A 30.0 \u00b7 engine 60.0 frames/s");
  l.engineFrames = nullptr;
}
