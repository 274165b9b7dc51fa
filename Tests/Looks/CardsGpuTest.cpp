#include <gtest/gtest.h>

#include "Engine/Cards/CardTextures.h"
#include "Engine/Looks/PlateCapture.h"
#include "Engine/Looks/PlateDecoder.h"
#include "GpuPictures.h"
#include "Support/TestSupport.h"

using namespace GpuPictures;

TEST(CardTextures, CamOffShowsTheInitialUntilThePictureLoads) {
  REQUIRE_GPU();
  auto comp = Compositor::make(320, 180);
  ASSERT_TRUE(comp);
  TestSupport::TempDir dir;
  solid(20, 20, QColor(0, 0, 255)).save(QString::fromStdString(dir.file("me.png")));
  CardSize size = CardSize::of(1, 1, 320, 180);
  CamOffCard card{"Ann", "#ffb88a", dir.file("me.png"), "fill"};

  auto first = CardTextures::camOff(*comp, card, size);  // loading: the initial disc
  ASSERT_TRUE(first);
  QImage img = comp->image(*first);
  EXPECT_EQ(img.pixelColor(2, 2), QColor("#161a23"));
  ASSERT_TRUE(TestSupport::waitUntil([&] { return comp->image(*card.image).has_value(); }));
  QImage loaded = comp->image(*CardTextures::camOff(*comp, card, size));
  EXPECT_EQ(loaded.pixelColor(2, 2), QColor(0, 0, 255));

  CamOffCard broken{"Ann", "#ffb88a", dir.file("none.png"), "photo"};
  EXPECT_TRUE(CardTextures::camOff(*comp, broken, size)) << "an unreadable picture still gives a card";
  EXPECT_FALSE(CardTextures::camOff(*comp, card, CardSize::of(0.001, 1, 320, 180)));
}

TEST(CardTextures, WaitAndDeviceTexturesAreCachedByKey) {
  REQUIRE_GPU();
  auto comp = Compositor::make(320, 180);
  ASSERT_TRUE(comp);
  CardSize size = CardSize::of(0.5, 0.5, 320, 180);
  auto a = CardTextures::wait(*comp, "Camera busy. Close the other app.", size);
  ASSERT_TRUE(a);
  EXPECT_TRUE(comp->cards().contains("wait|Camera busy.|192x108"));
  EXPECT_EQ(CardTextures::wait(*comp, "Camera busy. Something else.", size), a);
  auto dev = CardTextures::device(*comp, "iphone", 100.7, 200.2);
  ASSERT_TRUE(dev);
  EXPECT_TRUE(comp->cards().contains("dev|iphone|100x200"));
  EXPECT_EQ(dev->width(), int(std::ceil(100.7 + 2 * 0.21 * 100.7)));
}

TEST(PlateCapture, WritesA320WideJpeg) {
  REQUIRE_GPU();
  auto comp = Compositor::make(64, 36);
  ASSERT_TRUE(comp);
  struct Case {
    int w, h, ph;
  } cases[] = {{1920, 1080, 180}, {1080, 1920, 569}, {640, 4, 2}};
  for (const auto& c : cases) {
    auto tex = texture(solid(c.w, c.h, QColor(0, 177, 64)));
    auto url = PlateCapture::capture(*comp, *tex);
    ASSERT_TRUE(url) << c.w << "x" << c.h;
    ASSERT_EQ(url->rfind("data:image/jpeg;base64,", 0), 0u);
    auto back = PlateDecoder::decode(*url);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), QSize(320, c.ph));
    EXPECT_NEAR(back->pixelColor(160, c.ph / 2).green(), 177, 6);
  }
  EXPECT_FALSE(PlateCapture::capture(*comp, *texture(solid(1000, 1, Qt::red))));
}
