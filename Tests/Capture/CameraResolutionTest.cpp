// The picture size a camera source asks for, and the device format that serves it.
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include "Engine/Sources/CameraResolution.h"

namespace {
vl_capture_format yuyv(int w, int h, double fps = 30) { return {V4L2_PIX_FMT_YUYV, w, h, fps, 0}; }
vl_capture_format mjpg(int w, int h, double fps = 30) { return {V4L2_PIX_FMT_MJPEG, w, h, fps, 1}; }
}  // namespace

TEST(CameraResolution, storedForms) {
  struct Case {
    json stored;
    std::string id;  // "" for none
    int w, h;
  };
  const Case cases[] = {
      {"auto", "", 0, 0},
      {"nonsense", "", 0, 0},
      {json{{"w", "1280"}, {"h", 720}}, "", 0, 0},
      {json{{"w", 1281}, {"h", 721}}, "custom", 1280, 720},
      {json{{"w", 33}, {"h", 1081}}, "custom", 32, 1080},
      {json{{"w", 31}, {"h", 100}}, "", 0, 0},
      {json{{"w", 8194}, {"h", 100}}, "", 0, 0},
      {json{{"w", 8193}, {"h", 8193}}, "custom", 8192, 8192},
      {json{{"w", 1e300}, {"h", 100}}, "", 0, 0},
      {"pal", "pal", 720, 576},
      {json(7), "", 0, 0},
  };
  for (const auto& c : cases) {
    auto r = CameraResolution::init(c.stored);
    EXPECT_EQ(r ? r->id : "", c.id) << c.stored.dump();
    if (r) {
      EXPECT_EQ(std::make_pair(r->w, r->h), std::make_pair(c.w, c.h)) << c.stored.dump();
    }
  }
  EXPECT_EQ(CameraResolution::custom(33, 1081)->label, "Custom (32\u00d71080)");
  EXPECT_EQ(CameraResolution::custom(1280, 720)->toJSON(), (json{{"w", 1280}, {"h", 720}}));
  EXPECT_EQ(CameraResolution::key(json()), "auto");
  EXPECT_EQ(CameraResolution::key("auto"), "auto");
  EXPECT_EQ(CameraResolution::key(json{{"w", 1280}, {"h", 720}}), R"([{"h":720,"w":1280}])");
}

TEST(CameraResolution, largestAsk) {
  const std::vector<json> mixed = {"720p", "auto", "vga"};
  EXPECT_EQ(CameraResolution::largest(mixed, true), 1);
  EXPECT_EQ(CameraResolution::largest(mixed, false), 0);
  EXPECT_EQ(CameraResolution::largest({"vertical", "1080p"}, false), 0);  // equal counts: the earlier
  EXPECT_EQ(CameraResolution::largest({}, true), -1);
  EXPECT_EQ(CameraResolution::largest({"bad", json(3)}, true), -1);
}

TEST(CameraResolution, pickedFormats) {
  struct Case {
    const char* what;
    json choice;
    std::vector<vl_capture_format> formats;
    int fw, fh, w, h;  // picked format and output; 0 for none
  };
  const Case cases[] = {
      {"smallest covering", "1080p", {yuyv(1280, 720), yuyv(1920, 1080), yuyv(3840, 2160)}, 1920, 1080, 1920, 1080},
      {"only a larger one, scaled down", "1080p", {yuyv(3840, 2160)}, 3840, 2160, 1920, 1080},
      {"JPEG never", "720p", {mjpg(1280, 720), yuyv(1920, 1080)}, 1920, 1080, 1280, 720},
      {"all JPEG: none", "720p", {mjpg(1280, 720), mjpg(1920, 1080)}, 0, 0, 0, 0},
      {"all slow: none", "720p", {yuyv(1280, 720, 15), yuyv(1920, 1080, 28)}, 0, 0, 0, 0},
      {"nothing covers", "uhd", {yuyv(1920, 1080)}, 0, 0, 0, 0},
      {"equal pixels: the wanted shape", "vga", {yuyv(800, 384), yuyv(640, 480)}, 640, 480, 640, 480},
      {"vertical from 1080 lines", "vertical", {yuyv(1280, 720), yuyv(1920, 1080), yuyv(3840, 2160)}, 1920, 1080, 606, 1080},
      {"vertical from the largest 16:9 below", "vertical", {yuyv(640, 360), yuyv(1280, 720), yuyv(640, 480)}, 1280, 720, 404, 720},
      {"vertical without 16:9", "vertical", {yuyv(640, 480)}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto p = CameraResolution::init(c.choice)->pick(c.formats);
    if (!c.fw) {
      EXPECT_FALSE(p) << c.what;
      continue;
    }
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(std::make_pair(p->format.width, p->format.height), std::make_pair(c.fw, c.fh)) << c.what;
    EXPECT_EQ(std::make_pair(p->w, p->h), std::make_pair(c.w, c.h)) << c.what;
  }
}

TEST(CameraResolution, automaticRaisesOnlySmallOwnFormats) {
  const std::vector<vl_capture_format> fmts = {yuyv(1280, 720), mjpg(1920, 1080), yuyv(1920, 1080)};
  EXPECT_EQ(CameraResolution::autoChoice(yuyv(1280, 720), fmts)->height, 1080);
  EXPECT_EQ(CameraResolution::autoChoice(yuyv(1280, 720), fmts)->compressed, 0);
  EXPECT_FALSE(CameraResolution::autoChoice(yuyv(1920, 1080), fmts));
  EXPECT_FALSE(CameraResolution::autoChoice(yuyv(640, 480), {yuyv(640, 480), mjpg(1920, 1080)}));
}
