// The tool-sheet widgets: natural sizes, states that change the look, clicks, the close-button
// search of the hosts, and the focus halo that never takes clicks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "Kit/CapBar.h"
#include "Kit/KitFont.h"
#include "Kit/Row.h"
#include "Kit/ShButton.h"
#include "Kit/ShEmpty.h"
#include "Kit/ShIconButton.h"
#include "Kit/ShInput.h"
#include "Kit/ShMode.h"
#include "Kit/ShSteps.h"
#include "Kit/SheetDivider.h"
#include "Kit/StatusChip.h"
#include "SheetFixture.h"
#include "Support/TestSupport.h"

TEST(ShButton, NaturalSizes) {
  struct Case {
    const char* title;
    const char* icon;
    double padX;
    int width;
  };
  int done = int(std::ceil(QFontMetricsF(KitFont::spaced(KitFont::system(13, QFont::Medium), -0.13)).horizontalAdvance("Done")));
  for (const Case& c : {Case{"", "plus", 18, 49}, Case{"", "plus", 6, 32}, Case{"Done", nullptr, 18, 36 + done},
                        Case{"Done", "plus", 18, 36 + done + 19}, Case{"Done", "plus", 10, 20 + done + 19}}) {
    ShButton b(c.title, ShButton::Kind::plain, {}, c.icon ? c.icon : "");
    b.padX = c.padX;
    EXPECT_EQ(b.sizeHint(), QSize(c.width, 32)) << c.title << " " << (c.icon ? c.icon : "") << " padX " << c.padX;
  }
}

TEST(ShButton, KindsStatesAndClicks) {
  Theme::Drawing dark(false);
  int clicks = 0;
  ShButton primary("Go", ShButton::Kind::primary, [&] { ++clicks; });
  primary.resize(80, 32);
  primary.show();
  EXPECT_EQ(*primary.fillNow(), Theme::btn().in(false));
  primary.setEnabled(false);
  QColor faded = *primary.fillNow();
  EXPECT_NEAR(faded.alphaF(), Theme::btn().in(false).alphaF() * 0.45, 0.01) << "disabled: 45 % of its alpha";
  EXPECT_NEAR(primary.inkNow().alphaF(), 0.45, 0.01);
  QTest::mouseClick(&primary, Qt::LeftButton);
  EXPECT_EQ(clicks, 0) << "a disabled button ignores clicks";
  primary.setEnabled(true);
  QTest::mouseClick(&primary, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  QTest::mousePress(&primary, Qt::LeftButton);
  QTest::mouseRelease(&primary, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(clicks, 1) << "released outside: no action";

  ShButton ghost("Skip", ShButton::Kind::ghost);
  EXPECT_FALSE(ghost.fillNow()) << "a ghost has no background until hovered";
  EXPECT_EQ(ghost.inkNow(), Theme::mut().in(false));
  ShButton active("On", ShButton::Kind::active);
  EXPECT_NEAR(active.fillNow()->alphaF(), 0.15, 0.01);

  // A fill button takes a whole row of a flow row.
  ShButton wide("Wide", ShButton::Kind::plain);
  wide.fill = true;
  auto *a = new ShButton("A", ShButton::Kind::plain), *w = new ShButton("Wide", ShButton::Kind::plain);
  w->fill = true;
  FlowRow row({a, w}, 8, 32);
  row.resize(300, 80);
  row.layoutChildren();
  EXPECT_EQ(w->geometry(), QRect(0, 40, 300, 32));
  EXPECT_TRUE(wide.takesWholeRow());
}

TEST(ShIconButton, HasOwnCloseLooksNearTheTopRight) {
  struct Case {
    const char* what;
    QRect frame;
    double size;
    bool hidden;
    const char* icon;
    bool want;
  };
  for (const Case& c : {Case{"20 from the corner", QRect(400 - 30 - 30, 20, 30, 30), 16, false, "close", true},
                        Case{"120 from the right", QRect(400 - 120 - 30, 20, 30, 30), 16, false, "close", false},
                        Case{"too small", QRect(340, 20, 30, 30), 12, false, "close", false},
                        Case{"hidden", QRect(340, 20, 30, 30), 16, true, "close", false},
                        Case{"another icon", QRect(340, 20, 30, 30), 16, false, "external", false},
                        Case{"near the bottom", QRect(340, 300 - 60, 30, 30), 16, false, "close", true},
                        Case{"in the middle", QRect(340, 130, 30, 30), 16, false, "close", false}}) {
    QWidget container;
    container.resize(400, 300);
    auto* inner = new QWidget(&container);
    inner->setGeometry(0, 0, 400, 300);
    auto* b = new ShIconButton(c.icon, c.size, {}, inner);
    b->setGeometry(c.frame);
    if (c.hidden) b->hide();
    EXPECT_EQ(ShIconButton::hasOwnClose(&container, &container), c.want) << c.what;
  }
  EXPECT_FALSE(ShIconButton::hasOwnClose(nullptr, nullptr));
}

TEST(StatusChip, ToneColours) {
  Theme::Drawing dark(false);
  struct Case {
    const char* tone;
    QColor text, dot;
  };
  for (const Case& c : {Case{"green", QColor(0x7E, 0xE2, 0xA8), Theme::pvw().dark}, Case{"red", Theme::redText().dark, Theme::live().dark},
                        Case{"violet", QColor(0xC4, 0xA8, 0xFF), QColor(0xA7, 0x7B, 0xFF)},
                        Case{"amber", Theme::amberText().dark, Theme::amber().dark}, Case{"blue", Theme::mut().dark, Theme::faint().dark}}) {
    StatusChip chip("State", c.tone);
    EXPECT_EQ(chip.textColor(), c.text) << c.tone;
    EXPECT_EQ(chip.dotColor(), c.dot) << c.tone;
  }
  Theme::Drawing light(true);
  EXPECT_EQ(StatusChip("State", "violet").textColor(), QColor(0x6E, 0x3F, 0xC2));
}

TEST(SheetWidgets, HeightsInAStack) {
  EXPECT_EQ(*ShMode("A", "hint", false).fitHeight(300), 61);
  EXPECT_EQ(*ShMode("A", "", false).fitHeight(300), 42);
  EXPECT_EQ(*CapBar(0.5).fitHeight(300), 6);
  EXPECT_EQ(*ShSteps({}).fitHeight(300), 0) << "no steps, no height";
  EXPECT_EQ(*ShSteps({"One", "Two", "Three"}).fitHeight(300), 3 * 23);
  ShSteps wrapping({"A step long enough to wrap across more than one line when the column is narrow"});
  EXPECT_EQ(*wrapping.fitHeight(120), 23 * ShSteps::lines(wrapping.steps[0], 102).size());
  EXPECT_GT(ShSteps::lines(wrapping.steps[0], 102).size(), 1);

  struct Case {
    const char* icon;
    const char* title;
    double top;
  };
  for (const Case& c : {Case{"", "", 22}, Case{"", "Nothing", 46}, Case{"tray", "", 58}, Case{"tray", "Nothing", 82}}) {
    ShEmpty empty(c.icon, c.title, "Sub text");
    EXPECT_EQ(empty.top(), c.top) << c.icon << "/" << c.title;
    empty.resize(300, int(*empty.fitHeight(300)));
    empty.layoutChildren();
    EXPECT_EQ(empty.subLabel()->geometry().topLeft(), QPoint(24, int(c.top)));
    EXPECT_EQ(*empty.fitHeight(300), c.top + empty.subLabel()->height() + 22);
  }
}

TEST(CapBar, ValueIsClamped) {
  struct Case {
    double value, width;
  };
  for (const Case& c : {Case{1.7, 200}, Case{-0.2, 0}, Case{0.25, 50}, Case{std::nan(""), 0}}) {
    CapBar bar(c.value);
    bar.resize(200, 6);
    EXPECT_DOUBLE_EQ(bar.filledWidth(), c.width) << c.value;
  }
}

TEST(SheetDivider, DragStepsAndEnd) {
  SheetDivider d;
  std::vector<double> steps;
  int ends = 0;
  d.onDrag = [&](double dx) { steps.push_back(dx); };
  d.onEnd = [&] { ++ends; };
  d.press(100);
  EXPECT_TRUE(d.dragging);
  d.drag(100);
  d.drag(130);
  d.drag(110);
  d.release();
  EXPECT_EQ(steps, (std::vector<double>{30, -20})) << "no call without horizontal movement";
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(d.dragging);
}

TEST(ShInput, HaloShowsOnlyWhileEditingAndTakesNoClicks) {
  QMainWindow window;
  auto* panel = new QWidget;
  window.setCentralWidget(panel);
  window.resize(400, 200);
  auto* input = new ShInput("Text", "Placeholder", 13, 10, false, panel);
  input->setGeometry(20, 20, 200, 36);
  auto* other = new QLineEdit(panel);
  other->setGeometry(20, 120, 100, 24);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ShFocusRing* ring = input->focusRing();
  EXPECT_EQ(ring->parentWidget(), panel) << "the halo lives beside the input";
  EXPECT_EQ(ring->geometry(), QRect(17, 17, 206, 42));
  EXPECT_EQ(ring->radius, 13);
  EXPECT_TRUE(ring->isHidden());
  QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(190, 18));
  EXPECT_TRUE(input->field()->hasFocus()) << "a click anywhere on the input focuses the field";
  ASSERT_TRUE(TestSupport::waitUntil([&] { return input->isFocused; }, 2));
  EXPECT_TRUE(ring->isVisible());
  EXPECT_TRUE(ring->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks on the halo reach what lies under it";
  panel->hide();
  input->ring();
  EXPECT_FALSE(ring->isVisibleTo(panel)) << "no halo inside a hidden panel";
  panel->show();
  other->setFocus();
  EXPECT_FALSE(input->isFocused);
  EXPECT_TRUE(ring->isHidden());
  input->setGeometry(40, 40, 100, 36);
  EXPECT_EQ(ring->geometry(), QRect(37, 37, 106, 42)) << "the halo follows the input";
  input->setParent(nullptr);
  EXPECT_NE(ring->parentWidget(), panel) << "leaving the panel takes the halo along";
  delete input;
}
