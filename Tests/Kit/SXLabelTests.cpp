#include <gtest/gtest.h>


#include "Kit/AttrText.h"
#include "Kit/SXLabel.h"

TEST(SXLabel, ElidesAtTheTailAndShowsOutsideTextPlainly) {
  QFont font;
  font.setPixelSize(14);
  std::unique_ptr<SXLabel> l(label("<b>Sunday service</b> with a long trailing title", font, Qt::white));
  EXPECT_EQ(l->textFormat(), Qt::PlainText);
  EXPECT_EQ(l->font().pixelSize(), 14);
  EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::white));
  l->show();
  l->resize(80, 20);
  EXPECT_TRUE(l->text().startsWith("<b>Sun"));
  EXPECT_TRUE(l->text().endsWith(QChar(0x2026)));
  l->resize(2000, 20);
  EXPECT_EQ(l->text(), l->fullText());
}

TEST(SXLabel, AppliesTheKitSpacingUntilGivenStyledText) {
  QFont font;
  font.setPixelSize(20);
  std::unique_ptr<SXLabel> l(label("Scenes", font, Qt::white));
  // QFont keeps letter spacing in 1/64 pixel steps.
  const double step = 1.0 / 64;
  EXPECT_NEAR(l->font().letterSpacing(), -0.2, step) << "-1% of the size";
  l->setAttrText(attr("SCENES", font, Qt::red, 0.84));
  EXPECT_FALSE(l->autoStyle());
  EXPECT_NEAR(l->font().letterSpacing(), 0.84, step);
  l->setFullText("Scenes");
  EXPECT_TRUE(l->autoStyle());
  EXPECT_NEAR(l->font().letterSpacing(), -0.2, step);
}

TEST(AttrText, CarriesFontColourAndKerning) {
  QFont font("Sans", 12);
  AttrText t = attr("LIVE", font, Qt::red, 1.5);
  EXPECT_EQ(t.text, "LIVE");
  EXPECT_EQ(t.color, QColor(Qt::red));
  EXPECT_DOUBLE_EQ(t.styledFont().letterSpacing(), 1.5);
  EXPECT_EQ(t.styledFont().letterSpacingType(), QFont::AbsoluteSpacing);
}
