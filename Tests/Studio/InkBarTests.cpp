// The drawing bar: which size step a stored preference means, the fade label, the compact size
// button's cycle, and how the bar gives way in a narrow place (labels first, then scrolling).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>
#include <cmath>

#include "Engine/Sources/Ink.h"
#include "Model/AppSettings.h"
#include "Kit/SXButton.h"
#include "Studio/Ink/InkBar.h"
#include "Studio/Ink/InkSize.h"
#include "Studio/Ink/InkTool.h"

namespace {
struct InkBarTest : ::testing::Test {
  void SetUp() override { AppSettings::shared().remove({"ui", "ink"}); }
  void TearDown() override { AppSettings::shared().remove({"ui", "ink"}); }
  static int chosenSize(const InkBar& bar) {
    for (QWidget* w : bar.items()[2])
      if (auto* s = static_cast<InkSize*>(w); s->on) return s->size;
    return -1;
  }
  static std::vector<bool> labels(const InkBar& bar, size_t group) {
    std::vector<bool> shown;
    for (QWidget* w : bar.items()[group]) shown.push_back(static_cast<InkTool*>(w)->showLabel());
    return shown;
  }
};
}  // namespace

TEST_F(InkBarTest, SizePreferenceReadsAsAWholeStepWithinTheTable) {
  for (auto [stored, step] : {std::pair{1.7, 1}, {-3.0, 0}, {9.0, 2}, {0.0, 0}}) {
    Ink::setPref({{"size", stored}});
    InkBar bar;
    EXPECT_EQ(chosenSize(bar), step) << stored;
  }
}

TEST_F(InkBarTest, FadeLabelShowsWholeSeconds) {
  for (auto [ms, text] : {std::pair{0, "Stay"}, {2500, "2 s"}, {8000, "8 s"}}) {
    Ink::setPref({{"fade", ms}});
    InkBar bar;
    EXPECT_EQ(static_cast<InkTool*>(bar.items().back()[0])->text, text) << ms;
  }
}

TEST_F(InkBarTest, CompactSizeButtonCyclesBackToItsStart) {
  InkBar bar;
  bar.compact = true;
  bar.rebuild();
  ASSERT_EQ(bar.items().size(), 3u) << "tools, one dot and one size, actions";
  for (int i = 0; i < 3; ++i) {
    static_cast<InkSize*>(bar.items()[1][1])->click();
    bar.rebuild();
  }
  EXPECT_EQ(static_cast<InkSize*>(bar.items()[1][1])->size, 1);
}

TEST_F(InkBarTest, NarrowingDropsActionLabelsThenTheToolLabelThenScrolls) {
  Ink::setPref({{"tool", "hi"}});
  InkBar bar;
  bar.resize(2000, 44);
  double full = bar.fit(2000);
  EXPECT_EQ(labels(bar, 0), (std::vector<bool>{false, true, false, false})) << "only the current tool is named";
  EXPECT_EQ(labels(bar, 3), (std::vector<bool>(4, true)));
  EXPECT_LT(full, 2000) << "with room to spare the bar takes what it needs";

  double w = bar.fit(full - 1);
  EXPECT_EQ(labels(bar, 0), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(labels(bar, 3), (std::vector<bool>(4, false))) << "fade, undo, clear and save go first";
  EXPECT_LE(w, full - 1);

  double named = bar.needed(), bare = named - (static_cast<InkTool*>(bar.items()[0][1])->rowWidth() - 36);
  bar.fit(named);
  EXPECT_TRUE(labels(bar, 0)[1]) << "the current tool keeps its name while it fits";
  EXPECT_EQ(bar.fit(named - 1), bare) << "then it loses it";
  EXPECT_FALSE(labels(bar, 0)[1]);
  EXPECT_EQ(bar.fit(bare - 1), bare - 1) << "narrower still, the bar keeps the room it has";

  EXPECT_EQ(bar.fit(300), 300);
  bar.resize(300, 44);
  bar.relayout();  // a hidden widget gets its resize event only when shown
  EXPECT_GT(bar.row()->width(), bar.row()->parentWidget()->width()) << "the row is wider than its clip";
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -4000), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&bar, &wheel);
  EXPECT_EQ(bar.offset(), bar.needed() - 300) << "a wheel turn scrolls it sideways, as far as its end";
  EXPECT_EQ(bar.row()->x(), -int(std::lround(bar.offset())));
  QWidget* done = bar.findChild<SXButton*>();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->parentWidget(), &bar);
  EXPECT_LE(done->geometry().right(), bar.width()) << "Done stays in view while the row scrolls";
  EXPECT_LE(bar.row()->parentWidget()->geometry().right(), done->x()) << "the row never runs under Done";
}
