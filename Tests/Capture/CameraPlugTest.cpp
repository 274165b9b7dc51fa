// Plugging a camera in re-binds the sources a stand-in served, through one show edit.
#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/Sources/CameraSource.h"
#include "Engine/Sources/VideoSources.h"
#include "Platform/Capture/CapturePlugs.h"
#include "Support/TestSupport.h"

using TestSupport::waitUntil;

namespace {
std::string keyOf(Engine& e, const std::string& id) {
  auto cam = std::dynamic_pointer_cast<CameraSource>(e.picture(id));
  return cam ? cam->key() : "";
}
}  // namespace

TEST(CameraPlugs, aNameWithTheUsbSuffixTakesTheDevicesNameAndId) {
  TestSupport::TempDir dir;
  TestSupport::writeFile(dir.file("cameras"), "Desk Cam|VendorID_1133 ProductID_2142|usb-desk||white");
  ::setenv("VL_FAKE_CAMERAS", ("@" + dir.file("cameras")).c_str(), 1);
  VideoSources::install();
  EngineLinks::shared() = EngineLinks{};
  auto engine = Engine::make(Studio::fromJSON(json::parse(R"js({"resolution":"64x36",
    "sources":[{"id":"old","type":"camera","name":"Webcam (046d:085e)"},
               {"id":"mine","type":"camera","name":"Pulpit","nativeId":"usb-desk"}],
    "scenes":[{"id":"a","name":"A","layers":[{"id":"l1","src":"old"},{"id":"l2","src":"mine"}]}],"programId":"a","previewId":"a"})js")));
  ASSERT_TRUE(engine);
  Engine::setShared(engine.get());
  struct Unset {
    ~Unset() { Engine::setShared(nullptr); }
  } unset;
  waitUntil([&] { return engine->studio.source("old")->name == "Desk Cam"; }, 2);
  EXPECT_EQ(engine->studio.source("old")->name, "Desk Cam");
  EXPECT_EQ(engine->studio.source("old")->raw.value("nativeId", ""), "usb-desk");
  EXPECT_EQ(engine->studio.source("mine")->name, "Pulpit");
}

TEST(CameraPlugs, aStandInGivesWayWhenTheOwnCameraIsPluggedIn) {
  TestSupport::TempDir dir;
  TestSupport::VirtualTime time;
  auto cameras = [&](const std::string& text) {
    TestSupport::writeFile(dir.file("cameras.new"), text);
    std::rename(dir.file("cameras.new").c_str(), dir.file("cameras").c_str());
  };
  ::setenv("VL_FAKE_CAMERAS", ("@" + dir.file("cameras")).c_str(), 1);
  cameras("Integrated|m|int-cam||white||fixed");
  VideoSources::install();
  EngineLinks::shared() = EngineLinks{};
  auto engine = Engine::make(Studio::fromJSON(json::parse(R"({"resolution":"64x36",
    "sources":[{"id":"own","type":"camera","name":"Desk Cam"},{"id":"other","type":"camera","name":"Never There"}],
    "scenes":[{"id":"a","name":"A","layers":[{"id":"l1","src":"own"},{"id":"l2","src":"other"}]}],"programId":"a","previewId":"a"})")));
  ASSERT_TRUE(engine);
  Engine::setShared(engine.get());
  struct Unset {
    ~Unset() { Engine::setShared(nullptr); }
  } unset;
  ASSERT_EQ(keyOf(*engine, "own"), "int-cam");
  ASSERT_TRUE(CameraSource::standIns().count("own"));

  // A device that matches nobody: no edit.
  cameras("Integrated|m|int-cam||white||fixed;Stranger|m|usb-x||white");
  CapturePlugs::announce(CapturePlugs::Change::added);
  time.clock.advance(1.1);
  EXPECT_FALSE(engine->studio.source("own")->raw.contains("plugged"));

  cameras("Integrated|m|int-cam||white||fixed;Desk Cam|m|usb-desk||white");
  CapturePlugs::announce(CapturePlugs::Change::added);
  time.clock.advance(0.5);
  EXPECT_FALSE(engine->studio.source("own")->raw.contains("plugged"));  // not before 1 s
  time.clock.advance(0.6);
  waitUntil([&] { return keyOf(*engine, "own") == "usb-desk"; }, 2);
  EXPECT_TRUE(engine->studio.source("own")->raw.contains("plugged"));
  EXPECT_FALSE(engine->studio.source("other")->raw.contains("plugged"));
  EXPECT_EQ(keyOf(*engine, "own"), "usb-desk");
  EXPECT_FALSE(CameraSource::standIns().count("own"));
  EXPECT_EQ(keyOf(*engine, "other"), "int-cam");
}
