// Live monitors of tool sheets: the tag follows the relays, presentAll prunes released monitors,
// the fade sits under the monitor on top of its column; the pick preview's size and caption.
#include <gtest/gtest.h>

#include "Kit/ApHead.h"
#include "Kit/FormText.h"
#include "Kit/SXLabel.h"
#include "Kit/GfxLive.h"
#include "Kit/LiveParts.h"
#include "Kit/ShText.h"
#include "Kit/Stack.h"

namespace {
// Providers for one test, emptied after it.
struct Providers {
  bool streaming = false;
  Providers() {
    GfxLive::streaming() = [this] { return streaming; };
    GfxLive::monitorFactory() = [] { return new QWidget; };
  }
  ~Providers() {
    GfxLive::streaming() = nullptr;
    GfxLive::monitorFactory() = nullptr;
  }
};
}  // namespace

TEST(GfxLive, TagFollowsTheRelaysAtEachPresent) {
  Providers p;
  GfxLive live("Program");
  EXPECT_EQ(live.liveTag->text, "PREVIEW");
  EXPECT_FALSE(live.liveTag->on);
  p.streaming = true;
  GfxLive::presentAll();
  EXPECT_EQ(live.liveTag->text, "LIVE");
  EXPECT_TRUE(live.liveTag->on);
  p.streaming = false;
  GfxLive::presentAll();
  EXPECT_EQ(live.liveTag->text, "PREVIEW") << "the stream ended";
  EXPECT_EQ(live.liveTag->geometry().width(), int(ShLiveTag::widthFor("PREVIEW")));
}

TEST(GfxLive, PresentAllPrunesReleasedMonitors) {
  Providers p;
  QWidget window;
  window.resize(600, 400);
  auto* shown = new GfxLive("A", &window);
  shown->setGeometry(0, 0, 320, 180);
  auto* narrow = new GfxLive("B", &window);
  narrow->setGeometry(0, 200, 3, 100);
  auto* gone = new GfxLive("C", &window);
  GfxLive loose("D");
  loose.resize(300, 100);
  window.show();
  delete gone;
  GfxLive::presentAll();
  EXPECT_EQ(shown->mon->parentWidget(), shown) << "the provider's monitor sits in the card";
  auto& all = GfxLive::all();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [&](const QPointer<GfxLive>& v) { return v.isNull(); }), 0) << "released ones pruned";
  auto at = [&](GfxLive* v) { return std::find(all.begin(), all.end(), v) - all.begin(); };
  EXPECT_LT(at(shown), at(narrow)) << "order kept";
  EXPECT_LT(at(narrow), at(&loose));
}

TEST(GfxLive, WithoutProvidersIsABlackCardWithTagAndCaption) {
  GfxLive live("Program");
  EXPECT_EQ(live.mon, nullptr);
  live.resize(320, 180);
  live.layoutChildren();
  EXPECT_EQ(live.liveTag->geometry(), QRect(10, 10, int(ShLiveTag::widthFor("PREVIEW")), 22));
  QSize cap = live.cap->fit();
  EXPECT_EQ(live.cap->geometry(), QRect(320 - 10 - cap.width(), 180 - 8 - cap.height(), cap.width(), cap.height()));
  QImage img(320, 180, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  live.render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  EXPECT_EQ(img.pixelColor(160, 90), QColor(Qt::black));
}

TEST(GfxLive, FadeSitsUnderTheMonitorOnTopOfItsColumn) {
  Stack column(14, QMarginsF(20, 18, 20, 18));
  auto* live = new GfxLive("Program");
  auto* other = new QWidget;
  other->resize(10, 40);
  column.setItems({live, other});
  live->setGeometry(20, 18, 300, 169);
  column.resize(340, 400);
  column.show();
  live->setGeometry(20, 18, 300, 169);
  EXPECT_EQ(live->fade->parentWidget(), &column);
  EXPECT_EQ(live->fade->geometry(), QRect(0, 18 + 169, 340, 36));
  EXPECT_EQ(column.children().last(), live->fade) << "on top of the column's other views";
  EXPECT_TRUE(live->fade->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(GfxPickPreview, SixteenByNineWithACaption) {
  GfxPickPreview preview("scene-1", "Intro");
  EXPECT_EQ(*preview.fitHeight(320), 180);
  EXPECT_EQ(*preview.fitHeight(321), 181) << "rounded";
  EXPECT_EQ(preview.cap->text, "Intro · not live yet");
  EXPECT_EQ(preview.pill->text, "PREVIEW");
  EXPECT_FALSE(preview.pill->on);
}

TEST(ShLiveTag, WidthFollowsTheText) {
  QFont f = ShLiveTag::font();
  EXPECT_EQ(ShLiveTag::widthFor("LIVE"), std::ceil(ShText::width("LIVE", f)) + 27);
  EXPECT_GT(ShLiveTag::widthFor("PREVIEW"), ShLiveTag::widthFor("LIVE"));
}

TEST(ApHead, HeightFollowsItsHelp) {
  ApHead oneLine("gearshape", false, "Captions", "Short help.");
  EXPECT_EQ(*oneLine.fitHeight(500), 40) << "never lower than the tile";
  ApHead long_("gearshape", false, "Captions",
               "A help text long enough that it wraps over several lines in a narrow dialog, so the header grows with it and more.");
  EXPECT_GT(*long_.fitHeight(200), 40);
  long_.resize(200, int(*long_.fitHeight(200)));
  long_.layoutChildren();
  EXPECT_EQ(long_.help->x(), 52);
  EXPECT_EQ(long_.help->y() - long_.title->y(), 22);
}

TEST(GfxLive, EitherMayGoFirst) {
  {
    auto* column = new QWidget;
    auto* live = new GfxLive("A", column);
    live->show();
    live->fade->lower();  // the column deletes the fade before the monitor
    delete column;
  }
  {
    QWidget column;
    auto* live = new GfxLive("B", &column);
    QPointer<LiveFade> fade = live->fade;
    delete live;
    EXPECT_TRUE(fade.isNull()) << "the fade goes with its monitor";
  }
}

TEST(GfxPickPreview, AmberEdgeAboveTheThumbnail) {
  GfxPickPreview::thumbFactory() = [](const QString&) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    return w;
  };
  GfxPickPreview preview("scene-1", "Intro");
  GfxPickPreview::thumbFactory() = nullptr;
  ASSERT_TRUE(preview.thumb);
  preview.resize(320, 180);
  preview.show();
  Theme::pin(&preview, "dark");
  QImage img = preview.grab().toImage();
  EXPECT_EQ(img.pixelColor(160, 90), QColor(Qt::white)) << "the thumbnail fills the card";
  QColor edge = img.pixelColor(1, 90), amber = Theme::amber().dark;
  EXPECT_GT(edge.red(), edge.blue() + 40) << "the edge shows over the thumbnail";
  EXPECT_NEAR(edge.green(), 255 - 0.7 * (255 - amber.green()), 30);
}
