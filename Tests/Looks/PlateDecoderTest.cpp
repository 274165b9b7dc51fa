#include <gtest/gtest.h>

#include <QBuffer>

#include "Engine/Looks/PlateDecoder.h"

TEST(PlateDecoder, RoundTripsAJpegPlate) {
  QImage img(320, 180, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0, 177, 64));
  std::string url = PlateDecoder::encodeJpeg(img);
  ASSERT_EQ(url.rfind("data:image/jpeg;base64,", 0), 0u);
  EXPECT_EQ(url.find('\n'), std::string::npos);
  auto back = PlateDecoder::decode(url);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->size(), QSize(320, 180));
  QColor c = back->pixelColor(160, 90);
  EXPECT_NEAR(c.green(), 177, 6);
}

TEST(PlateDecoder, RefusesMalformedAndOversizedData) {
  QImage huge(5000, 8, QImage::Format_RGB32);
  huge.fill(Qt::white);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  huge.save(&buf, "PNG");
  std::string tooWide = "data:image/png;base64," + png.toBase64().toStdString();

  const std::string cases[] = {
      "",
      "image/jpeg;base64,AAAA",
      "data:image/jpeg;base64",
      "data:image/jpeg;base64,@@@not base64@@@",
      "data:image/jpeg;base64," + QByteArray("not a picture").toBase64().toStdString(),
      "data:," + std::string(PlateDecoder::maxTextBytes, 'A'),
      tooWide,
  };
  for (const auto& c : cases) EXPECT_FALSE(PlateDecoder::decode(c)) << c.substr(0, 40);
}
