// Layers stored with the first crop form ("cv" = 1) are converted by the tick's housekeeping
// once their picture has a texture: a covering layer's crop becomes zoom and pan, a zoomed
// layer is only marked, and a layer without a picture keeps the migration pending.
#include "EngineFixture.h"
#include "Support/TestSupport.h"

TEST(CropMigration, ConvertsMarksAndWaits) {
  ASSERT_TRUE(GpuContext::shared().available());
  TestSupport::VirtualTime time;
  auto e = EngineFixture::make(json::parse(R"({"resolution":"64x36",
    "sources":[{"id":"t1","type":"test","name":"One"}],
    "scenes":[{"id":"a","name":"Alpha","layers":[
      {"id":"c","src":"t1","fit":"cover","cv":1,"crop":{"l":0.25,"r":0.25}},
      {"id":"z","src":"t1","fit":"cover","cv":"1","zoom":1.2,"crop":{"l":0.1}},
      {"id":"w","src":"nothing","fit":"cover","cv":1}]}],
    "programId":"a","previewId":"a"})"));
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->cropV2Pending);
  int studioChanges = 0;
  e->onStudioChange.push_back([&] { ++studioChanges; });
  e->tick(time.clock.now());
  const auto& layers = e->studio.scene("a")->layers;
  // Same aspect, half the width kept: zoom 2, no pan (equal crops), crop dropped for cover.
  EXPECT_NEAR(layers[0].zoom, 2, 1e-9);
  EXPECT_NEAR(layers[0].panx, 0, 1e-9);
  EXPECT_EQ(layers[0].crop.l, 0);
  EXPECT_EQ(layers[0].raw["cv"], 2);
  EXPECT_EQ(layers[1].zoom, 1.2);
  EXPECT_EQ(layers[1].crop.l, 0.1);
  EXPECT_EQ(layers[1].raw["cv"], 2);
  EXPECT_EQ(layers[2].raw["cv"], 1);
  EXPECT_TRUE(e->cropV2Pending);  // the third layer waits for a picture
  EXPECT_EQ(studioChanges, 1);
}
