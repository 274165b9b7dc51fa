// Shared camera captures on the capture double: one capture per device, its stream thread,
// failures, and recovery in virtual time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "Engine/Sources/CameraSource.h"
#include "Platform/Capture/CapturePlugs.h"
#include "Platform/Media/HostTime.h"
#include "Support/TestSupport.h"

using TestSupport::waitUntil;

namespace {
const char* kCamDouble = "Cam|VendorID_1133 ProductID_2142|usb-cam|yuyv:1280x720@30,yuyv:1920x1080@30|blue";

class CameraSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VL_FAKE_CAMERAS", ("@" + dir.file("cameras")).c_str(), 1);
    cameras(kCamDouble);
  }
  // Replaced whole, so a stream thread reading it never sees half a file.
  void cameras(const std::string& text) {
    TestSupport::writeFile(dir.file("cameras.new"), text);
    std::rename(dir.file("cameras.new").c_str(), dir.file("cameras").c_str());
  }
  static Source record(const std::string& id, const std::string& name, json res = json()) {
    Source s;
    s.id = id;
    s.type = "camera";
    s.name = name;
    if (!res.is_null()) s.raw["res"] = res;
    return s;
  }
  // Moves virtual time in small steps, letting the stream threads' results arrive between them.
  void advance(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.5) {
      time.clock.advance(0.5);
      waitUntil([] { return false; }, 0.03);
    }
  }
  size_t count(const std::string& part) const {
    size_t n = 0;
    for (const auto& l : log.lines()) n += l.find(part) != std::string::npos;
    return n;
  }

  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  TestSupport::LogCapture log;
};
}  // namespace

TEST_F(CameraSourceTest, sourcesOfOneCameraShareOneCaptureThatFollowsTheLargerAsk) {
  auto a = CameraSource::shared(record("a", "Cam", "720p"));
  auto b = CameraSource::shared(record("b", "Cam (046d:085e)", "1080p"));
  ASSERT_EQ(a, b);
  EXPECT_EQ(a->key(), "usb-cam");
  EXPECT_EQ(a->resKey(), "1080p");

  a->start();
  b->start();
  EXPECT_EQ(a->cameraUsers(), 2);
  ASSERT_TRUE(waitUntil([&] { return a->status() == "1920\u00d71080" && a->framesReceived() > 0; }));
  const double pts = a->pendingPTS();
  EXPECT_NEAR(pts, HostTime::now(), 5.0);  // the buffer's monotonic time
  ASSERT_TRUE(waitUntil([&] { return a->pendingPTS() > pts; }));

  // The larger ask leaves: the device follows the other one.
  CameraSource::settle({"a"});
  EXPECT_EQ(a->resKey(), "720p");
  ASSERT_TRUE(waitUntil([&] { return a->status() == "1280\u00d7720"; }));

  a->stop();
  EXPECT_EQ(a->cameraUsers(), 1);
  EXPECT_EQ(a->status(), "1280\u00d7720");
  a->stop();
  EXPECT_EQ(a->status(), "Asleep");
  const auto frames = a->framesReceived();
  waitUntil([] { return false; }, 0.2);
  EXPECT_EQ(a->framesReceived(), frames);  // the stream thread is gone
}

TEST_F(CameraSourceTest, openFailuresReadOnTheSource) {
  struct Case {
    std::string cameras;
    std::string status, logged;
  };
  const Case cases[] = {
      {"Cam|m|usb-cam||red|busy", "Camera busy", "camera Cam: in use by another app, left closed"},
      {"Cam|m|usb-cam||red|denied", "No camera permission", ""},
      {"Cam|m|usb-cam||red|failopen", "Camera busy", ""},
      {"Cam|m|usb-cam|mjpg:1280x720@30|red", "Camera busy", ""},  // nothing it can deliver uncompressed
  };
  for (const auto& c : cases) {
    cameras(c.cameras);
    auto cam = CameraSource::shared(record("a", "Cam"));
    cam->start();
    EXPECT_TRUE(waitUntil([&] { return cam->status() == c.status; })) << c.cameras << ": " << cam->status();
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.contains(c.logged)) << c.cameras;
    }
    cam->stop();
  }
}

TEST_F(CameraSourceTest, aMissingCameraTakesTheStandInOrNothing) {
  cameras("Integrated|m|int-cam||white||fixed;Other|m|usb-other||white");
  auto cam = CameraSource::shared(record("a", "Gone"));
  EXPECT_EQ(cam->key(), "int-cam");
  EXPECT_TRUE(CameraSource::standIns().count("a"));

  cameras("");
  auto none = CameraSource::shared(record("a", "Gone"));
  EXPECT_EQ(none->key(), "missing-a");
  EXPECT_FALSE(CameraSource::standIns().count("a"));
  EXPECT_EQ(none->status(), "Camera not found");
  none->start();  // only counts the user
  EXPECT_EQ(none->cameraUsers(), 1);
  none->stop();

  auto phone = CameraSource::shared([] {
    Source s = record("p", "Phone");
    s.raw["phone"] = true;
    return s;
  }());
  EXPECT_EQ(phone->key(), "missing-p");
}

TEST_F(CameraSourceTest, aStalledCameraIsReopened) {
  auto cam = CameraSource::shared(record("a", "Cam"));
  cam->start();
  ASSERT_TRUE(waitUntil([&] { return cam->framesReceived() > 0; }));
  advance(2);  // the watchdog sees frames flowing
  cameras(std::string(kCamDouble) + "|stall");
  waitUntil([] { return false; }, 0.2);
  for (int i = 0; i < 30 && !count("no frames"); ++i) advance(1);
  EXPECT_EQ(count("camera Cam: no frames for 5 s, reopening"), 1u);

  cameras(kCamDouble);
  ASSERT_TRUE(waitUntil([&] { return cam->status() == "1920\u00d71080"; }));  // automatic raises 720p
  const auto frames = cam->framesReceived();
  ASSERT_TRUE(waitUntil([&] { return cam->framesReceived() > frames; }));
  EXPECT_EQ(cam->retries(), 0);
  cam->stop();
}

TEST_F(CameraSourceTest, aPulledCameraShowsDisconnectedAndReopensOnReplug) {
  auto cam = CameraSource::shared(record("a", "Cam"));
  cam->start();
  ASSERT_TRUE(waitUntil([&] { return cam->framesReceived() > 0; }));

  cameras("");
  CapturePlugs::announce(CapturePlugs::Change::removed);
  EXPECT_EQ(cam->status(), "Camera disconnected");
  advance(5);
  EXPECT_EQ(cam->status(), "Camera disconnected");
  EXPECT_EQ(count("reopening"), 0u);

  cameras(kCamDouble);
  CapturePlugs::announce(CapturePlugs::Change::added);
  advance(1);
  EXPECT_EQ(count("camera Cam: camera reconnected, reopening"), 1u);
  const auto frames = cam->framesReceived();
  ASSERT_TRUE(waitUntil([&] { return cam->status() == "1920\u00d71080" && cam->framesReceived() > frames; }));
  cam->stop();
}

TEST_F(CameraSourceTest, aFailingReopenStopsAfterTenRetries) {
  cameras(std::string(kCamDouble) + "|failopen");
  auto cam = CameraSource::shared(record("a", "Cam"));
  cam->start();
  ASSERT_TRUE(waitUntil([&] { return cam->status() == "Camera busy"; }));
  CapturePlugs::announce(CapturePlugs::Change::added);
  advance(60);
  EXPECT_EQ(count(", reopening"), 11u);  // the first attempt and ten retries
  EXPECT_EQ(count("camera Cam: retry after retry after camera reconnected, reopening"), 1u);
  advance(20);
  EXPECT_EQ(count(", reopening"), 11u);
  cam->stop();
}

TEST_F(CameraSourceTest, freeingARunningCaptureEndsItsThreadAndQueuedWork) {
  std::weak_ptr<CameraSource> weak;
  {
    auto cam = CameraSource::shared(record("a", "Cam"));
    weak = cam;
    cam->start();
    ASSERT_TRUE(waitUntil([&] { return cam->framesReceived() > 0; }));
  }  // freed while streaming, without a stop
  EXPECT_TRUE(weak.expired());
  waitUntil([] { return false; }, 0.2);  // results it queued find nothing
  EXPECT_EQ(CameraSource::shared(record("a", "Cam"))->cameraUsers(), 0);
}
