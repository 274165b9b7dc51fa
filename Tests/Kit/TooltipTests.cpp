// Tip cards: where they go, how long they wait, and what they show.
#include <gtest/gtest.h>

#include <QTest>

#include "Kit/SmallButton.h"
#include "Kit/SXLabel.h"
#include "Kit/TipCard.h"
#include "Kit/Tooltips.h"
#include "Support/TestSupport.h"

TEST(Tooltips, PlacementBelowAboveAndInsideTheContent) {
  const QRect content(0, 0, 800, 600);
  const QSize card(120, 40);
  struct Case {
    const char* what;
    QRect target;
    QString style;
    QPoint origin;
    bool above;
  };
  const Case cases[] = {
      {"below when it fits", {100, 100, 80, 30}, "", {80, 138}, false},
      {"above near the bottom", {100, 540, 80, 30}, "", {80, 492}, true},
      {"kept 8 from the right edge", {760, 100, 40, 30}, "", {672, 138}, false},
      {"kept 8 from the left edge", {0, 100, 20, 30}, "", {8, 138}, false},
      {"dock cards stand above with a 12 gap", {100, 300, 80, 30}, "dock", {80, 248}, true},
      {"dock-below goes below with a 10 gap", {100, 300, 80, 30}, "dock-below", {80, 340}, false},
  };
  for (const auto& c : cases) {
    auto at = Tooltips::place(c.target, content, card, c.style);
    EXPECT_EQ(at.origin, c.origin) << c.what;
    EXPECT_EQ(at.above, c.above) << c.what;
  }
}

TEST(Tooltips, DelaysShortenRightAfterACard) {
  EXPECT_DOUBLE_EQ(Tooltips::delayFor("", 10, 0), 0.35);
  EXPECT_DOUBLE_EQ(Tooltips::delayFor("", 10, 9.5), 0.05);
  EXPECT_DOUBLE_EQ(Tooltips::delayFor("", 10, 9.3), 0.35);
  EXPECT_DOUBLE_EQ(Tooltips::delayFor("dock", 10, 0), 0.12);
  EXPECT_DOUBLE_EQ(Tooltips::delayFor("", 0, 0.46), 0.35) << "a card from a clock that was replaced is not recent";
}

TEST(Tooltips, ShowsTheCardAfterTheDelayAndHidesOnPress) {
  TestSupport::VirtualTime time;
  QWidget window;
  window.resize(400, 300);
  auto* button = new SmallButton("Go live", SmallButton::Kind::primary, {}, {}, &window);
  button->setGeometry(20, 20, 90, 32);
  Tooltips::setTip(button, "Go live", "Starts every destination");
  auto* other = new QWidget(&window);
  other->setGeometry(200, 200, 50, 50);
  other->setToolTip("system tip");
  window.show();
  Tooltips::install();
  Tooltips::moved(button);
  time.clock.advance(0.3);
  EXPECT_EQ(Tooltips::shownCard(), nullptr) << "still waiting";
  time.clock.advance(0.1);
  ASSERT_TRUE(Tooltips::shownCard());
  EXPECT_EQ(Tooltips::shownCard()->title(), "Go live");
  EXPECT_EQ(Tooltips::shownCard()->sub(), "Starts every destination");
  QWidget* tipWindow = Tooltips::shownWindow();
  EXPECT_TRUE(tipWindow->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(tipWindow->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_GT(tipWindow->y(), window.mapToGlobal(QPoint(0, 52)).y() - 6) << "below the button";
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_EQ(Tooltips::shownCard(), nullptr) << "a press hides it";
  QTest::mouseRelease(button, Qt::LeftButton);
  Tooltips::moved(button);
  time.clock.advance(0.06);
  EXPECT_TRUE(Tooltips::shownCard()) << "right after a card the next one comes quickly";
  Tooltips::moved(other);
  EXPECT_EQ(Tooltips::shownCard(), nullptr) << "a view with a system tooltip hides the card";
}

TEST(Tooltips, AnElidedLabelCarriesItsFullTextAsAKitTip) {
  QFont font;
  font.setPixelSize(14);
  std::unique_ptr<SXLabel> l(label("A label that is far too long to fit", font, Qt::white));
  l->show();  // a hidden widget gets its resize event only when shown
  l->resize(60, 20);
  auto tip = Tooltips::tip(l.get());
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->title, l->fullText());
  EXPECT_TRUE(l->toolTip().isEmpty()) << "a system tooltip would hide the tip of the card around it";
  l->resize(1000, 20);
  EXPECT_FALSE(Tooltips::tip(l.get()));
}

TEST(Tooltips, TestPictureHasThreeDockCards) {
  TestSupport::TempDir dir;
  ASSERT_TRUE(Tooltips::testPicture(QString::fromStdString(dir.file("tips.png"))));
  QImage img(QString::fromStdString(dir.file("tips.png")));
  EXPECT_EQ(img.size(), QSize(420, 230));
}
