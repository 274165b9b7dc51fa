// Glide, press motion and hidden scroll bars.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "Kit/Card.h"
#include "Kit/Glide.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/KitView.h"
#include "Kit/Motion.h"
#include "Kit/NoScrollers.h"
#include "Kit/SXButton.h"
#include "Kit/SelectView.h"
#include "Kit/SmallButton.h"
#include "Support/TestSupport.h"

TEST(Glide, EasesRestartsFromWhereItIsAndSettlesAtOnceForNoDuration) {
  TestSupport::VirtualTime time;
  QWidget view;
  Glide g(0);
  g.go(1, &view, 0.2);
  time.clock.advance(0.1);
  double mid = g.t;
  EXPECT_NEAR(mid, 1 - std::pow(1 - 0.5, 3), 0.08) << "ease-out cubic";
  g.go(1, &view, 0.2);
  EXPECT_TRUE(g.running()) << "the same target leaves the glide running";
  g.go(0, &view, 0.2);
  time.clock.advance(1.0 / 60);
  EXPECT_LT(g.t, mid);
  EXPECT_GT(g.t, 0.5) << "a new target starts from the value reached";
  time.clock.advance(0.3);
  EXPECT_EQ(g.t, 0);
  EXPECT_FALSE(g.running());
  for (double d : {0.0, -1.0, std::nan(""), double(INFINITY)}) {
    Glide now(0);
    now.go(5, &view, d);
    EXPECT_EQ(now.t, 5) << d;
    EXPECT_FALSE(now.running());
  }
  {
    Glide orphan(0);
    auto* gone = new QWidget;
    orphan.go(1, gone, 0.1);
    delete gone;
    time.clock.advance(0.2);
    EXPECT_EQ(orphan.t, 1) << "a glide whose view is gone still finishes";
  }
  time.clock.advance(0.1);  // a gone glide's timer was cancelled with it
}

TEST(Motion, PressTablesByClassName) {
  QWidget window;
  auto* small = new SmallButton("Go", SmallButton::Kind::plain, {}, {}, &window);
  small->resize(80, 32);
  auto* wide = new SXButton("Wide", "", SXButton::Style::plain, KitFont::system(13), 8, {}, &window);
  wide->resize(200, 32);
  auto* plain = new SXButton("Go", "", SXButton::Style::plain, KitFont::system(13), 8, {}, &window);
  plain->resize(60, 32);
  auto* huge = new SXButton("Huge", "", SXButton::Style::plain, KitFont::system(13), 8, {}, &window);
  huge->resize(400, 32);
  auto* chip = new ChipView("LIVE", Theme::live(), Theme::fg(), KitFont::system(11), 8, 10, 0, &window);
  auto* select = new SelectView({}, "", {}, &window);
  select->resize(160, 32);
  auto* push = new QPushButton("Qt", &window);
  push->resize(80, 30);
  struct Case {
    QWidget* w;
    bool pressable;
    double scale;
  };
  for (auto [w, pressable, scale] : {Case{small, true, 0.97}, Case{wide, true, 0.97}, Case{plain, true, 0.95}, Case{huge, false, 0.97},
                                     Case{chip, false, 0.95}, Case{select, true, 0.97}, Case{push, true, 0.95}}) {
    EXPECT_EQ(Motion::pressable(w), pressable) << Motion::className(w).toStdString();
    EXPECT_DOUBLE_EQ(Motion::scaleFor(w), scale) << Motion::className(w).toStdString();
  }
  EXPECT_EQ(Motion::liftFor("SceneTile"), 2);
  EXPECT_EQ(Motion::liftFor("LayoutLinkCard"), 0);
}

TEST(Motion, ThePressWalkStopsAtControlsAndSkipsLabels) {
  QWidget window;
  auto* button = new SmallButton("Go", SmallButton::Kind::plain, {}, {}, &window);
  button->resize(80, 32);
  auto* inner = new QLabel("Go", button);
  auto* row = new HoverRow({}, {}, &window);
  row->resize(300, 32);
  auto* rowLabel = new QLabel("in a row", row);
  auto* plainBox = new QWidget(&window);
  auto* field = new QLineEdit(plainBox);
  auto* readOnly = new QLineEdit(button);
  readOnly->setReadOnly(true);
  auto* key = new SXButton("K", "", SXButton::Style::key, KitFont::system(13), 8, {}, &window);
  key->resize(40, 32);
  auto* off = new SmallButton("Off", SmallButton::Kind::plain, {}, {}, &window);
  off->resize(80, 32);
  off->setEnabled(false);
  EXPECT_EQ(Motion::target(inner), button) << "a label passes the press to its button";
  EXPECT_EQ(Motion::target(readOnly), button) << "a read-only field passes it on";
  EXPECT_EQ(Motion::target(field), nullptr) << "an editable field keeps it";
  EXPECT_EQ(Motion::target(plainBox), nullptr);
  EXPECT_EQ(Motion::target(rowLabel), nullptr) << "a row that owns its clicks ends the walk";
  EXPECT_EQ(Motion::target(off), nullptr) << "disabled: no feedback";
  TestSupport::VirtualTime time;
  window.show();
  Motion::press(key);
  EXPECT_EQ(Motion::pressed(), nullptr) << "key buttons move down instead";
  Motion::press(inner);
  EXPECT_EQ(Motion::pressed(), button);
  time.clock.advance(0.1);
  EXPECT_NEAR(button->pressScale(), 0.97, 1e-9);
  Motion::release();
  time.clock.advance(0.02);
  EXPECT_GT(button->pressScale(), 0.97) << "springs back";
  time.clock.advance(0.4);
  EXPECT_EQ(button->pressScale(), 1);
}

TEST(Motion, AuditFindsEachClickableClassOnce) {
  QWidget root;
  root.resize(600, 400);
  for (int i = 0; i < 3; ++i) (new SmallButton("Go", SmallButton::Kind::plain, {}, {}, &root))->setGeometry(10 + i * 90, 10, 80, 32);
  (new QLineEdit(&root))->setGeometry(10, 60, 100, 24);
  (new QLabel("text", &root))->setGeometry(10, 100, 100, 24);
  auto* hidden = new SmallButton("Hidden", SmallButton::Kind::plain, {}, {}, &root);
  hidden->hide();
  auto found = Motion::audit(&root, false);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "SmallButton");
  EXPECT_TRUE(found[0].pressable);
  EXPECT_EQ(found[0].centre, QPoint(49, 25));
  EXPECT_EQ(found[1].name, "QLineEdit");
  EXPECT_FALSE(found[1].pressable);
}

namespace {
// Views named as the lift table names tiles.
class SceneTile : public KitView {
  Q_OBJECT
 public:
  using KitView::KitView;
};
class LayoutLinkCard : public KitView {
  Q_OBJECT
 public:
  using KitView::KitView;
};
}  // namespace

TEST(Motion, HoverLiftsTilesByTheirTableAndSettlesWhereTheOwnerPutThem) {
  Motion::install();
  TestSupport::VirtualTime time;
  QWidget window;
  window.resize(400, 300);
  auto* tile = new SceneTile(&window);
  tile->setGeometry(10, 50, 120, 80);
  auto* link = new LayoutLinkCard(&window);
  link->setGeometry(200, 50, 120, 80);
  window.show();
  auto hover = [](QWidget* w, bool in) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, in ? static_cast<QEvent*>(&enter) : &leave);
  };
  hover(tile, true);
  hover(link, true);
  time.clock.advance(0.25);
  EXPECT_EQ(tile->y(), 48) << "a scene tile rises 2";
  EXPECT_EQ(link->y(), 50) << "listed with no lift";
  tile->move(10, 60);
  EXPECT_EQ(tile->y(), 58) << "the owner's new place is the rest the lift starts from";
  hover(tile, false);
  time.clock.advance(0.25);
  EXPECT_EQ(tile->y(), 60) << "settles back where the owner put it";
  EXPECT_EQ(Motion::liftOf(tile), 0);
  Motion::press(tile);
  hover(tile, true);
  time.clock.advance(0.25);
  EXPECT_EQ(tile->y(), 60) << "a pressed tile does not lift";
  Motion::release();
}

TEST(NoScrollers, ScrollViewsNeverShowABar) {
  NoScrollers::install();
  QWidget window;
  auto* list = new QListWidget(&window);
  for (int i = 0; i < 100; ++i) list->addItem(QString::number(i));
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->resize(100, 100);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  auto [areas, withBar] = NoScrollers::count();
  EXPECT_GE(areas, 1);
  EXPECT_EQ(withBar, 0);
}

#include "MotionTests.moc"
