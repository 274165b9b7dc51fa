// Controls: natural sizes, clicks that act on release inside, disabled states, sliders by mouse
// and keys, typed slider values and their pacing in virtual time.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <functional>
#include <vector>

#include "Kit/AppSwitch.h"
#include "Kit/Card.h"
#include "Kit/KitFont.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXButton.h"
#include "Kit/SXTextField.h"
#include "Kit/ShButton.h"
#include "Kit/SliderView.h"
#include "Kit/SmallButton.h"
#include "Support/TestSupport.h"

TEST(Controls, NaturalSizes) {
  // The title's width rounded up plus 32; an icon adds 19 and a 36-high button 4 more.
  SmallButton cancel("Cancel");
  int title = int(std::ceil(QFontMetricsF(KitFont::system(13, QFont::Medium)).horizontalAdvance("Cancel")));
  EXPECT_EQ(QFontInfo(KitFont::system(13)).family(), "Inter") << "fonts-inter is installed";
  EXPECT_EQ(cancel.sizeHint(), QSize(title + 32, 32));
  SmallButton withIcon("Cancel", SmallButton::Kind::plain, "close");
  EXPECT_EQ(withIcon.sizeHint().width(), title + 32 + 19);
  cancel.buttonHeight = 36;
  EXPECT_EQ(cancel.sizeHint(), QSize(title + 36, 36)) << "4 wider at height 36";

  EXPECT_EQ(AppSwitch().sizeHint(), QSize(34, 22));
  AppSwitch titled("Record");
  EXPECT_EQ(titled.sizeHint().width(), 34 + int(std::ceil(QFontMetricsF(KitFont::system(13)).horizontalAdvance("Record"))) + 10);

  EXPECT_EQ(QelIconButton("", "settings").fitWidth(), 38);
  QelIconButton share("Share", "share");
  int shareTitle = KitFont::textWidth("Share", KitFont::spaced(share.font, KitFont::kern(share.font)));
  EXPECT_EQ(share.fitWidth(), 10 + 16 + 6 + shareTitle + 12);
  QelIconButton iconOnly("", "settings", 13);
  iconOnly.resize(28, 28);
  EXPECT_DOUBLE_EQ(iconOnly.iconRect().left(), 7.5);
}

TEST(Controls, ActOnReleaseInsideOnlyAndNotWhenDisabled) {
  int runs = 0;
  SXButton b("Go", "", SXButton::Style::primary, KitFont::system(13), 8, [&] { ++runs; });
  b.resize(80, 32);
  b.show();
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(40, 16));
  EXPECT_EQ(runs, 1);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(40, 16));
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 16));
  EXPECT_EQ(runs, 1) << "released outside: cancelled";
  b.setFocus();
  QTest::keyClick(&b, Qt::Key_Space);
  EXPECT_EQ(runs, 2) << "the keyboard acts like a click";
  b.setEnabled(false);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(40, 16));
  EXPECT_FALSE(b.down());
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(40, 16));
  EXPECT_EQ(runs, 2);
}

TEST(Controls, SwitchesFlipAndGlideButIgnoreClicksWhenDisabled) {
  TestSupport::VirtualTime time;
  std::vector<bool> seen;
  SwitchView sw(false, [&](bool on) { seen.push_back(on); });
  sw.show();
  QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(16, 9));
  EXPECT_TRUE(sw.on());
  time.clock.advance(0.09);
  double half = sw.knob();
  EXPECT_GT(half, 0.5);
  EXPECT_LT(half, 1.0);
  QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(16, 9));
  time.clock.advance(1.0 / 60);
  EXPECT_LT(sw.knob(), half) << "turning back starts from where the knob is";
  EXPECT_GT(sw.knob(), 0.3);
  time.clock.advance(0.5);
  EXPECT_EQ(sw.knob(), 0);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  sw.setEnabled(false);
  QTest::mousePress(&sw, Qt::LeftButton, {}, QPoint(16, 9));
  EXPECT_FALSE(sw.on());
  sw.setOn(true);
  EXPECT_EQ(seen.size(), 2u) << "setting from code calls no one";
}

TEST(SliderView, ClicksAndKeys) {
  std::vector<double> changes;
  SliderView s(50, 0, 100, [&](double v) { changes.push_back(v); });
  s.resize(216, 22);  // a 200-point track from x 8
  s.show();
  struct Click {
    int x;
    double value;
  };
  for (auto [x, value] : {Click{8, 0}, Click{108, 50}, Click{109, 51}, Click{0, 0}, Click{300, 100}, Click{57, 25}}) {
    QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(x, 11));
    EXPECT_EQ(s.value, value) << "x " << x;
  }
  EXPECT_FALSE(s.focusVisible()) << "clicking shows no focus ring";
  changes.clear();
  const std::pair<Qt::Key, double> keys[] = {{Qt::Key_Right, 26}, {Qt::Key_Up, 27}, {Qt::Key_Down, 26}, {Qt::Key_Home, 0},
                                             {Qt::Key_Left, 0},   {Qt::Key_End, 100}, {Qt::Key_Right, 100}};
  for (auto [key, value] : keys) {
    QTest::keyClick(&s, key);
    EXPECT_EQ(s.value, value);
  }
  EXPECT_TRUE(s.focusVisible()) << "keys show the ring";
  EXPECT_EQ(changes, (std::vector<double>{26, 27, 26, 0, 100})) << "no change at the ends";
  SliderView flat(5, 5, 5, {});
  flat.resize(116, 22);
  EXPECT_DOUBLE_EQ(flat.knobX(), 8) << "an empty range keeps the knob on the track";
  s.setEnabled(false);
  QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(8, 11));
  EXPECT_EQ(s.value, 100);
}

TEST(SliderRow, ReadsTheLeadingNumberOfTypedText) {
  using O = std::optional<double>;
  const std::tuple<const char*, bool, O> cases[] = {
      {"12 dB", false, 12},       {"1e3", false, 1000},      {"\u22125", false, -5},  {"-5", false, -5},
      {"OFF", false, 0},          {"flat", false, 0},        {"50", true, 0.5},       {"50%", true, 0.5},
      {"abc", false, std::nullopt}, {"nan", false, std::nullopt}, {"inf", false, std::nullopt}, {"1e999", false, std::nullopt},
      {"  .5x", false, 0.5},      {"", false, std::nullopt},
  };
  for (const auto& [text, pct, want] : cases) EXPECT_EQ(SliderRow::typed(QString::fromUtf8(text), pct), want) << text;
}

TEST(SliderRow, TypingSetsClampsAndRestores) {
  std::vector<double> sent;
  int commits = 0;
  SliderRow row("Gain", 0, -10, 10, 0, [](double v) { return QString::number(v) + " dB"; }, [&](double v) { sent.push_back(v); });
  row.onCommit = [&] { ++commits; };
  row.type("−5 dB");
  EXPECT_EQ(row.slider()->value, -5);
  row.type("400");
  EXPECT_EQ(row.slider()->value, 10) << "clamped to the range";
  row.type("loud");
  EXPECT_EQ(row.field()->text(), "10 dB") << "letters restore the shown value";
  EXPECT_EQ(sent, (std::vector<double>{-5, 10}));
  EXPECT_EQ(commits, 2);
}

TEST(SliderRow, PacesSendsWhileDraggingAndSendsTheReleaseAtOnce) {
  TestSupport::VirtualTime time;
  std::vector<double> sent;
  int commits = 0;
  SliderRow row("Level", 0, 0, 100, 1, [](double v) { return QString::number(v); }, [&](double v) { sent.push_back(v); });
  row.onCommit = [&] { ++commits; };
  row.resize(400, 30);
  row.show();
  auto* s = row.slider();
  s->live(10);
  EXPECT_EQ(sent, (std::vector<double>{10})) << "the first move goes at once";
  s->live(20);
  s->live(30);
  EXPECT_EQ(sent.size(), 1u) << "moves inside the gap wait";
  time.clock.advance(1.0 / 30 + 0.001);
  EXPECT_EQ(sent, (std::vector<double>{10, 30})) << "only the newest waiting value goes";
  s->live(40);
  s->change(41);
  EXPECT_EQ(sent.back(), 41) << "the release goes at once, inside the gap";
  EXPECT_EQ(commits, 1);
  time.clock.advance(1);
  EXPECT_EQ(sent, (std::vector<double>{10, 30, 41})) << "nothing stale follows the release";
}

TEST(NumBox, IgnoresTextThatIsNotAFiniteNumber) {
  std::vector<double> got;
  NumBox box("WIDTH", 1920, "px", [&](double v) { got.push_back(v); });
  for (const char* text : {"nan", "inf", "12a", "1280"}) {
    box.field()->clear();
    QTest::keyClicks(box.field(), text);
  }
  // "12a" passes 1 and 12 on the way, "1280" passes 1, 12, 128 and 1280.
  EXPECT_EQ(got, (std::vector<double>{1, 12, 1, 12, 128, 1280}));
}

TEST(Controls, ZoomedViewsPaintWithinTheirFrames) {
  // On a zoomed page the painter is already scaled: a view that painted its pixel rectangle
  // would be drawn twice too large and lose its right and bottom rounded edges.
  struct Case {
    const char* name;
    std::function<KitView*(QWidget*)> make;
  };
  const std::vector<Case> cases = {
      {"SXButton", [](QWidget* p) { return new SXButton("Go", "", SXButton::Style::primary, KitFont::system(12), 8, {}, p); }},
      {"ShButton", [](QWidget* p) { return new ShButton("Go", ShButton::Kind::primary, {}, {}, p); }},
      {"QelIconButton", [](QWidget* p) {
         auto* b = new QelIconButton("Go", "plus", 12, KitFont::system(12), 8, {}, p);
         b->bg = [] { return QColor(Qt::blue); };
         return b;
       }},
      {"ChipView", [](QWidget* p) {
         return new ChipView("PGM", Token{QColor(255, 0, 0), QColor(255, 0, 0)}, Token{Qt::white, Qt::white}, KitFont::system(11), 8, 6, 0, p);
       }},
  };
  for (const auto& c : cases) {
    KitView page;
    page.setPageZoom(2);
    KitView* view = c.make(&page);
    page.resize(200, 100);
    page.place(view, {0, 0, 80, 24});
    ASSERT_EQ(view->size(), QSize(160, 48)) << c.name;
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view->render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_GT(qAlpha(image.pixel(80, 24)), 200) << c.name << " fills its middle";
    for (QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 47), QPoint(159, 47)})
      EXPECT_LT(qAlpha(image.pixel(corner)), 60) << c.name << " keeps its rounded corner at " << corner.x() << "," << corner.y();
  }
}
