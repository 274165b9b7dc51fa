#include <gtest/gtest.h>

#include <QPainter>

#include "Engine/Cards/CamOffPainter.h"
#include "Engine/Cards/CardSize.h"
#include "Engine/Cards/WaitCardPainter.h"
#include "GpuPictures.h"
#include "Support/TestSupport.h"

namespace {
QColor at(const QImage& img, double x, double y) { return img.pixelColor(int(x), int(y)); }
bool near(const QColor& a, const QColor& b, int tol = 3) {
  return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
         std::abs(a.blue() - b.blue()) <= tol && std::abs(a.alpha() - b.alpha()) <= tol;
}
using GpuPictures::solid;
}  // namespace

TEST(CardSize, FitsTheCapAndRoundsWidths) {
  struct Case {
    double w, h, W, H;
    int cw, ch;
  } cases[] = {
      {1, 1, 1920, 1080, 960, 540},
      {0.5, 0.5, 1920, 1080, 960, 540},
      {1, 1, 3840, 2160, 960, 540},
      {100 / 1920.0, 20 / 1080.0, 1920, 1080, 128, 36},
      {1, 1, 320, 180, 320, 180},
      {0.25, 1, 1920, 1080, 320, 720},  // tall layer: the height cap is the limit
      // Extreme aspects stay inside 960 x 720 (a 10 x 5000 frame once asked for 64 x 32000).
      {10 / 1920.0, 5000 / 1080.0, 1920, 1080, 64, 720},
      {2000 / 1920.0, 1.5 / 1080.0, 1920, 1080, 960, 36},
      // Under one pixel either way: no card.
      {0.5 / 1920.0, 1, 1920, 1080, 0, 0},
      {1, 0.4 / 1080.0, 1920, 1080, 0, 0},
      {0, 0, 1920, 1080, 0, 0},
      {std::nan(""), 1, 1920, 1080, 0, 0},
  };
  for (const auto& c : cases) {
    CardSize s = CardSize::of(c.w, c.h, c.W, c.H);
    EXPECT_EQ(s.w, c.cw) << c.w * c.W << "x" << c.h * c.H;
    EXPECT_EQ(s.h, c.ch) << c.w * c.W << "x" << c.h * c.H;
    EXPECT_LE(s.w, CardSize::maxW);
    EXPECT_LE(s.h, CardSize::maxH);
  }
}

TEST(CamOffCard, EqualityAndKeys) {
  CamOffCard a{"Ann", "#ffb88a", std::nullopt, "photo"};
  CamOffCard b = a;
  EXPECT_EQ(a, b);
  b.image = "/x.png";
  EXPECT_NE(a, b);
  EXPECT_EQ(CamOffCard::key(a, 960, 540), "off|Ann|#ffb88a|photo||960x540");
  EXPECT_EQ(CamOffCard::key(b, 64, 36), "off|Ann|#ffb88a|photo|/x.png|64x36");
  EXPECT_EQ(WaitCardPainter::key("Starting…", 960, 540), "wait|Starting…|960x540");
}

TEST(CamOffPainter, InitialLetter) {
  struct Case {
    std::string name, letter;
  } cases[] = {{"  anna ", "A"}, {"\tbob", "B"}, {"", "?"}, {"   ", "?"}, {"émile", "É"}, {"Zoë", "Z"}};
  for (const auto& c : cases) EXPECT_EQ(CamOffPainter::initial(c.name).toStdString(), c.letter) << c.name;
}

TEST(CamOffPainter, StylesPaintTheirShapes) {
  QImage red = solid(40, 30, QColor(220, 20, 20));
  QColor base("#161a23"), disc("#ffb88a");
  int w = 320, h = 180;
  double R = 0.24 * h, r = 0.17 * h;

  QImage fill = CamOffPainter::paint({"Ann", "#ffb88a", "/p.png", "fill"}, w, h, &red);
  EXPECT_TRUE(near(at(fill, 2, 2), QColor(220, 20, 20)));
  EXPECT_TRUE(near(at(fill, w / 2, h / 2), QColor(220, 20, 20)));

  QImage plain = CamOffPainter::paint({"Ann", "#ffb88a", "/p.png", "photoPlain"}, w, h, &red);
  EXPECT_TRUE(near(at(plain, 2, 2), base));
  EXPECT_TRUE(near(at(plain, w / 2, h / 2), QColor(220, 20, 20)));
  EXPECT_TRUE(near(at(plain, w / 2, h / 2 - R - 6), base));

  QImage photo = CamOffPainter::paint({"Ann", "#ffb88a", "/p.png", "photo"}, w, h, &red);
  QColor bg = at(photo, 4, 4);  // dimmed, blurred copy of the picture behind the disc
  EXPECT_GT(bg.red(), 60);
  EXPECT_LT(bg.red(), 200);
  EXPECT_LT(bg.green(), 30);
  EXPECT_TRUE(near(at(photo, w / 2, h / 2), QColor(220, 20, 20)));

  // Without a picture every style shows the initial disc.
  for (const char* style : {"initial", "photo", "fill", "odd"}) {
    QImage card = CamOffPainter::paint({"Ann", "#ffb88a", std::nullopt, style}, w, h, nullptr);
    EXPECT_TRUE(near(at(card, w / 2 - 0.85 * r, h / 2), disc, 8)) << style;
    EXPECT_TRUE(near(at(card, 2, 2), base)) << style;
    EXPECT_TRUE(near(at(card, w / 2 - 1.2 * r, h / 2), base)) << style;
  }
}

TEST(CamOffPainter, TestImageIsFullFrameSizeAndFallsBackToTheInitial) {
  TestSupport::TempDir dir;
  CamOffCard card{"Ann", "#ffb88a", dir.file("missing.png"), "photo"};
  QImage img = CamOffPainter::testImage(card);
  ASSERT_EQ(img.size(), QSize(960, 540));
  EXPECT_TRUE(near(at(img, 480 - 0.85 * 0.17 * 540, 270), QColor("#ffb88a"), 8));

  solid(20, 20, QColor(0, 0, 255)).save(QString::fromStdString(dir.file("p.png")));
  card.image = dir.file("p.png");
  card.style = "fill";
  EXPECT_TRUE(near(at(CamOffPainter::testImage(card), 480, 270), QColor(0, 0, 255)));
}

TEST(WaitCardPainter, FirstSentenceOnly) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Camera busy. Close the other app.", "Camera busy."},
      {"Version 1.2 is needed", "Version 1.2 is needed"},
      {"Really? Yes", "Really?"},
      {"Stop!\nNow", "Stop!"},
      {"Ends with a stop.", "Ends with a stop."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WaitCardPainter::firstSentence(c.in), c.out) << c.in;
}

TEST(WaitCardPainter, WrapsToTwoLinesWithAnEllipsis) {
  auto one = WaitCardPainter::lines("Starting…", 960, 540);
  ASSERT_EQ(one.size(), 1u);

  QString longText;
  for (int i = 0; i < 40; ++i) longText += "word ";
  auto two = WaitCardPainter::lines(longText, 320, 180);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_TRUE(two[1].endsWith(QStringLiteral("…")));

  QString word(200, 'x');
  auto whole = WaitCardPainter::lines(word, 320, 180);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0], word);  // a single long word is not broken

  auto spaced = WaitCardPainter::lines("  a   b  ", 320, 180);
  ASSERT_EQ(spaced.size(), 1u);
  EXPECT_EQ(spaced[0], "a b");
}

TEST(WaitCardPainter, PaintsDotAndBackground) {
  QImage img = WaitCardPainter::paint("Starting…", 320, 180);
  ASSERT_EQ(img.size(), QSize(320, 180));
  EXPECT_TRUE(near(at(img, 2, 2), QColor("#12151c")));
  double fs = std::max(10.0, std::min(0.0625 * 180, 320 / 28.0));
  EXPECT_TRUE(near(at(img, 160, 90 - 1.25 * fs), QColor("#f5b83d"), 10));
}
