// The tool sheet frame: its standard size, where layout puts the header, columns, foot and
// divider, and how presenting, closing and popping out report through onClose.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include "Kit/HoverRow.h"
#include "Kit/SXLabel.h"
#include "Kit/ShButton.h"
#include "Kit/ShIconButton.h"
#include "Kit/SheetDivider.h"
#include "Kit/SheetWindow.h"
#include "Kit/Stack.h"
#include "Kit/StatusChip.h"
#include "Kit/Tooltips.h"
#include "SheetFixture.h"

namespace {
QWidget* box(int w, int h) {
  auto* v = new QWidget;
  v->resize(w, h);
  return v;
}
GfxSheet* sheet(int w = 1080, int h = 792) {
  auto* s = new GfxSheet("book", GfxSheet::Tone::violet, "Title", "Sub line");
  s->resize(w, h);
  return s;
}
}  // namespace

TEST(GfxSheet, StandardSizeFollowsTheMainWindow) {
  struct Case {
    std::optional<double> content;
    QSize want;
  };
  for (const Case& c : {Case{700, {1080, 616}}, Case{1000, {1080, 800}}, Case{std::nullopt, {1080, 792}}, Case{699.5, {1080, 616}}, Case{699, {1080, 615}}})
    EXPECT_EQ(GfxSheet::standardSize(c.content), c.want) << c.content.value_or(-1);
  EXPECT_EQ(GfxSheet::standardSize(), QSize(1080, 792)) << "no main window";
  MainWindowFixture main({1200, 700});
  EXPECT_EQ(GfxSheet::standardSize(), QSize(1080, 616)) << "0.88 of the window's content";
}

TEST(GfxSheet, ColumnsShareTheWidth) {
  struct Case {
    const char* what;
    bool picture;
    std::optional<double> share, right;
    int left;
  };
  for (const Case& c : {Case{"picture column", true, {}, {}, 571}, Case{"no picture column", false, {}, {}, 0},
                        Case{"a share", true, 0.25, {}, 270}, Case{"a right width wins", true, 0.25, 400.0, 680}}) {
    std::unique_ptr<GfxSheet> s(sheet());
    if (c.picture) s->vStack->setItems({box(10, 10)});
    s->leftShare = c.share;
    s->rightWidth = c.right;
    s->layoutChildren();
    EXPECT_EQ(s->vBack->isHidden(), c.left == 0) << c.what;
    EXPECT_EQ(s->sScroll->geometry(), QRect(c.left, 82, 1080 - c.left, 792 - 82 - 60)) << c.what;
    if (c.left) EXPECT_EQ(s->vScroll->geometry(), QRect(0, 82, c.left, 792 - 82 - 60)) << c.what;
  }
}

TEST(GfxSheet, FootPacksFromBothEndsAroundTheSpacer) {
  std::unique_ptr<GfxSheet> s(sheet());
  auto *a = new ShButton("Alpha", ShButton::Kind::plain), *b = new ShButton("Beta", ShButton::Kind::plain),
       *c = new ShButton("Done", ShButton::Kind::primary);
  s->set({}, {}, {a, new Spacer, b, c});
  EXPECT_EQ(s->foot->geometry(), QRect(0, 732, 1080, 60));
  EXPECT_EQ(a->geometry(), QRect(22, 14, a->sizeHint().width(), 32));
  EXPECT_EQ(c->geometry().right() + 1, 1058);
  EXPECT_EQ(b->geometry().right() + 1, c->x() - 8);

  auto *d = new ShButton("One", ShButton::Kind::plain), *e = new ShButton("Two", ShButton::Kind::plain);
  s->set({}, {}, {d, e});
  EXPECT_EQ(d->x(), 22) << "without a spacer every item packs from the left";
  EXPECT_EQ(e->x(), 22 + d->width() + 8);
  EXPECT_TRUE(a->isHidden()) << "the old items leave the row";

  s->hideFoot = true;
  s->layoutChildren();
  EXPECT_EQ(s->foot->height(), 0);
  EXPECT_EQ(s->sScroll->geometry().bottom() + 1, 792) << "the body reaches the bottom";
}

TEST(GfxSheet, HeaderPlacesButtonsChipAndTitle) {
  std::unique_ptr<GfxSheet> s(sheet());
  s->layoutChildren();
  EXPECT_EQ(s->closeB->geometry(), QRect(1028, 25, 30, 30));
  EXPECT_TRUE(s->popB->isHidden()) << "no pop-out outside a host";
  s->setStatus(std::pair{QString("Live on two destinations and recording to the disk as well, for a long time, with guests joining from three rooms and a long name"), QString("red")});
  ASSERT_TRUE(s->statusChip);
  EXPECT_EQ(s->statusChip->width(), int(std::lround(0.42 * 1080))) << "a long text is capped";
  EXPECT_EQ(s->statusChip->geometry().right() + 1, 1028 - 14);
  s->setStatus(std::pair{QString("Ready"), QString("green")});
  EXPECT_EQ(s->statusChip->text, "Ready") << "the chip is replaced";
  EXPECT_EQ(Tooltips::tip(s->statusChip)->title, "Ready");
  EXPECT_EQ(s->statusChip->width(), int(s->statusChip->naturalWidth()));
  s->setStatus(std::nullopt);
  EXPECT_EQ(s->statusChip, nullptr);

  std::vector<QWidget*> extras;
  for (int i = 0; i < 40; ++i) extras.push_back(new QWidget);
  s->headExtras = extras;
  s->layoutChildren();
  EXPECT_EQ(s->titleL->width(), 100) << "the title never gets narrower than 100";
  EXPECT_EQ(s->titleL->x(), 80);
}

TEST(GfxSheet, TwoLineSubLiftsTheTitleBlock) {
  std::unique_ptr<GfxSheet> one(sheet(600));
  one->layoutChildren();
  std::unique_ptr<GfxSheet> two(new GfxSheet("book", GfxSheet::Tone::blue, "Title",
                                             "A sub line long enough that it has to wrap onto a second line in a narrow sheet, and more"));
  two->resize(600, 792);
  two->layoutChildren();
  EXPECT_GT(two->subL->height(), one->subL->height());
  double lift = (two->subL->height() - 17) / 2.0;
  EXPECT_NEAR(two->titleL->y(), one->titleL->y() - lift, 1.0);
  EXPECT_LE(two->subL->height(), 2 * std::ceil(QFontMetricsF(two->subL->font()).lineSpacing())) << "at most two lines";
}

TEST(GfxSheet, DividerKeepsTheLeftCardWideEnough) {
  std::unique_ptr<GfxSheet> s(sheet(1000, 700));
  s->cardGap = 12;
  std::optional<double> stored;
  s->onRightResize = [&](double w) { stored = w; };
  s->divider()->press(500);
  s->divider()->drag(900);
  EXPECT_FALSE(s->rightWidth) << "no right width yet: the drag does nothing";
  s->rightWidth = 400;
  s->setFill(new FlatView, new FlatView, std::nullopt);
  struct Step {
    double toX, want;
  };
  s->divider()->press(500);
  for (const Step& st : {Step{-2000, 440}, Step{5000, 300}, Step{4950, 350}, Step{4950, 350}}) {
    s->divider()->drag(st.toX);
    EXPECT_DOUBLE_EQ(*s->rightWidth, st.want) << st.toX;
  }
  s->divider()->release();
  EXPECT_EQ(stored, 350.0) << "the owner learns the width at the end";
  EXPECT_EQ(s->divider()->geometry(), QRect(1000 - 350 - 12 - 1, 64 + 12, 14, 700 - 64 - 60 - 24));
  EXPECT_EQ(s->fillRight->geometry(), QRect(650, 76, 338, 700 - 64 - 60 - 24));
}

TEST(GfxSheet, TileGradientRunsCornerToCorner) {
  std::unique_ptr<GfxSheet> s(sheet());
  QBrush brush = s->tileBrush();
  ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
  auto* g = static_cast<const QLinearGradient*>(brush.gradient());
  EXPECT_EQ(g->start(), QPointF(22, 18));
  EXPECT_EQ(g->finalStop(), QPointF(66, 62));
  EXPECT_EQ(g->stops().front().second, QColor(0xA7, 0x7B, 0xFF));
  EXPECT_EQ(g->stops().back().second, QColor(0x6D, 0x4B, 0xF0));
  // Halfway along the gradient, beside the icon.
  QImage img(1080, 792, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::black);
  s->render(&img);
  QColor mid = img.pixelColor(22 + 8, 18 + 36);
  EXPECT_NEAR(mid.red(), (0xA7 + 0x6D) / 2, 6);
  EXPECT_NEAR(mid.green(), (0x7B + 0x4B) / 2, 6);
  EXPECT_NEAR(mid.blue(), (0xFF + 0xF0) / 2, 6);

  s->tone = GfxSheet::Tone::blue;
  EXPECT_EQ(s->tileBrush().style(), Qt::SolidPattern) << "blue is flat";
  s->cardGap = 8;
  EXPECT_EQ(s->tileRect(), QRectF(20, 13, 38, 38));
}

TEST(GfxSheet, PresentCloseAndReplaceRunOnCloseOnce) {
  MainWindowFixture main;
  int closedA = 0, closedB = 0;
  auto* a = sheet();
  a->onClose = [&] { ++closedA; };
  a->present();
  ASSERT_TRUE(a->overlay) << "shown in a host";
  EXPECT_EQ(GfxSheet::current(), a);
  EXPECT_EQ(a->size(), QSize(1080 - 44, 616 - 40)) << "inside the card's 22/20 inset";
  EXPECT_FALSE(a->popB->isHidden()) << "a hosted sheet can pop out";
  auto* b = sheet();
  b->onClose = [&] { ++closedB; };
  b->present(QSize(900, 500));
  main.settle();
  EXPECT_EQ(closedA, 1) << "presenting another sheet closes the first";
  EXPECT_EQ(b->size(), QSize(900 - 44, 500 - 40));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  bool consume = true;
  b->onKey = [&](QKeyEvent*) { return consume; };
  QApplication::sendEvent(b, &esc);
  EXPECT_EQ(closedB, 0) << "onKey sees keys first";
  consume = false;
  QApplication::sendEvent(b, &esc);
  main.settle();
  EXPECT_EQ(closedB, 1) << "Esc closes";
  EXPECT_EQ(closedA, 1);
  EXPECT_EQ(closedB, 1);
}

TEST(GfxSheet, PopOutSkipsOnCloseUntilTheWindowCloses) {
  MainWindowFixture main;
  int closed = 0;
  QPointer<GfxSheet> s = sheet();
  s->onClose = [&] { ++closed; };
  s->present(QSize(900, 600));
  s->popOut();
  EXPECT_EQ(closed, 0) << "popping out is not closing";
  ASSERT_TRUE(s->popWindow);
  EXPECT_FALSE(s->overlay);
  EXPECT_TRUE(s->popB->isHidden());
  EXPECT_EQ(s->popWindow->windowTitle(), "Title");
  EXPECT_EQ(s->popWindow->minimumSize(), QSize(760, 520));
  EXPECT_EQ(s->popWindow->size(), QSize(900, 600));
  EXPECT_EQ(s->size(), QSize(900, 600)) << "the sheet fills its window";

  int closedB = 0;
  auto* b = sheet();
  b->onClose = [&] { ++closedB; };
  b->present();
  EXPECT_EQ(closed, 1) << "a new sheet closes the popped-out one's window";
  main.settle();
  EXPECT_TRUE(s.isNull()) << "the window lets go of the sheet after closing";
  b->closeSheet();
  b->closeSheet();
  main.settle();
  EXPECT_EQ(closedB, 1) << "closing twice reports once";
}

TEST(GfxSheet, HeaderDragMovesTheHostAndIsRemembered) {
  MainWindowFixture main;
  auto* s = sheet();
  s->present(QSize(800, 500));
  QPoint head(300, 30);
  QTest::mousePress(s, Qt::LeftButton, {}, head);
  QMouseEvent move(QEvent::MouseMove, QPointF(head + QPoint(40, 25)), s->mapToGlobal(QPointF(head + QPoint(40, 25))), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(s, &move);
  QTest::mouseRelease(s, Qt::LeftButton, {}, head + QPoint(40, 25));
  EXPECT_EQ(s->overlay->offset(), QPointF(40, 25));
  EXPECT_EQ(ModalOverlay::savedOffset(), QPointF(40, 25)) << "the next sheet opens where this one was left";
  QTest::mousePress(s, Qt::LeftButton, {}, QPoint(300, 200));
  EXPECT_FALSE(s->dragFrom) << "the body does not drag";
  QTest::mouseDClick(s, Qt::LeftButton, {}, head);
  EXPECT_EQ(s->overlay->offset(), QPointF());
  EXPECT_EQ(ModalOverlay::savedOffset(), QPointF());
  s->closeSheet();
}

TEST(GfxSheet, OnlyTheFirstFillEnters) {
  // The entrance runs on the shared clock: held still, so a slow turn cannot start the slide.
  TestSupport::VirtualTime time;
  std::unique_ptr<GfxSheet> s(sheet());
  struct Case {
    int position;
    double delay;
  };
  for (const Case& c : {Case{0, 0.05}, Case{1, 0.09}, Case{4, 0.21}, Case{5, 0.25}, Case{6, 0.25}, Case{30, 0.25}})
    EXPECT_NEAR(SheetEntrance::delayAt(c.position), c.delay, 1e-9) << c.position;
  EXPECT_NEAR(SheetEntrance::curve(0), 0, 1e-6);
  EXPECT_NEAR(SheetEntrance::curve(1), 1, 1e-6);
  EXPECT_GT(SheetEntrance::curve(0.3), 0.8) << "fast out of the gate";
  auto* item = new FlatView;
  s->show();
  s->set({}, {item}, {});
  EXPECT_TRUE(s->entered);
  QPoint home = item->pos();
  MainWindowFixture::turn();
  EXPECT_TRUE(s->entrance().running());
  EXPECT_LT(item->opacity(), 1);
  EXPECT_EQ(item->pos(), home + QPoint(0, 10)) << "held 10 below its place until it starts";
  s->entrance().finish();
  EXPECT_EQ(item->opacity(), 1);
  EXPECT_EQ(item->pos(), home);
  s->set({}, {item}, {});
  MainWindowFixture::turn();
  EXPECT_FALSE(s->entrance().running()) << "later fills change the content at once";
}

TEST(SheetWindow, RememberedFrameLandsOnAScreen) {
  std::vector<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  struct Case {
    QRect saved, want;
  };
  for (const Case& c : {Case{QRect(100, 100, 900, 600), QRect(100, 100, 900, 600)}, Case{QRect(5000, 3000, 900, 600), QRect(1020, 480, 900, 600)},
                        Case{QRect(-400, -300, 900, 600), QRect(0, 0, 900, 600)}, Case{QRect(1800, 50, 900, 600), QRect(1920, 50, 900, 600)},
                        Case{QRect(0, 0, 3000, 2000), QRect(0, 0, 1920, 1080)}})
    EXPECT_EQ(SheetWindow::onScreen(c.saved, screens), c.want) << c.saved.x() << "," << c.saved.y();
}

TEST(GfxSheet, PresentingTheSameSheetAgainMovesIt) {
  MainWindowFixture main;
  int closed = 0;
  QPointer<GfxSheet> s = sheet();
  s->onClose = [&] { ++closed; };
  s->present(QSize(800, 500));
  s->present(QSize(700, 400));
  MainWindowFixture::turn();
  EXPECT_EQ(closed, 0) << "moving is not closing";
  EXPECT_EQ(main.content()->findChildren<ModalOverlay*>().size(), 1u) << "the old host is gone";
  EXPECT_EQ(s->size(), QSize(700 - 44, 400 - 40));
  s->popOut();
  ASSERT_TRUE(s->popWindow);
  s->present();
  MainWindowFixture::turn();
  ASSERT_FALSE(s.isNull()) << "back from its window into a host";
  EXPECT_FALSE(s->popWindow);
  EXPECT_TRUE(s->overlay);
  EXPECT_EQ(closed, 0);
  s->closeSheet();
  main.settle();
  EXPECT_EQ(closed, 1);
}

TEST(GfxSheet, ResizeSheetInItsWindowOrHost) {
  MainWindowFixture main;
  auto* s = sheet();
  s->present(QSize(900, 600));
  s->resizeSheet(QSize(1000, 600), 0);
  EXPECT_EQ(s->overlay->size_, QSizeF(1000, 600)) << "the host takes the new size";
  EXPECT_EQ(s->size(), QSize(1000 - 44, 600 - 40));
  s->popOut();
  ASSERT_TRUE(s->popWindow);
  QWidget* w = s->popWindow;
  int before = w->width();
  s->resizeSheet(QSize(), 120);
  EXPECT_EQ(w->width(), before + 120) << "the side grows the window";
  s->resizeSheet(QSize(), -5000);
  EXPECT_EQ(w->width(), 760) << "never below the window's minimum";
  s->closeSheet();
}
