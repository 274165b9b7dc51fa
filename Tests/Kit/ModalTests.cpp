// Card hosts: where the card sits and how far it can be dragged, which cards move and pop out,
// one close per card however it is asked, one current modal, the remembered offset, the tool
// dialog's size and the pop-out window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QOpenGLWidget>

#include "Kit/Confirm.h"
#include "Kit/HelpText.h"
#include "Kit/KitHost.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/PopOutWindow.h"
#include "Kit/PromptText.h"
#include "Kit/QelIconButton.h"
#include "Kit/Stack.h"
#include "Kit/Toast.h"
#include "Kit/ToastCard.h"
#include "Kit/ToolModal.h"
#include "Model/AppSettings.h"
#include "Support/TestSupport.h"

#include <QInputDialog>
#include <QLineEdit>

namespace {
// A window content view of that size.
struct Over {
  explicit Over(QSize size = {1000, 800}) {
    view.resize(size);
    view.show();
  }
  FlatView view{Theme::bg()};
};

void esc(QWidget* to) {
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &key);
}

ModalHost* modal(Over& over, QSizeF size, int* closes = nullptr) {
  ModalHost* h = ModalHost::show(new FlatView(Theme::s1(), 16), &over.view, false, [size](QSizeF) { return size; });
  if (closes) h->onClose = [closes] { ++*closes; };
  return h;
}
}  // namespace

TEST(CardHost, ClampKeeps160PointsInsideAndTheTopBetweenTheEdges) {
  struct Case {
    QPointF asked;
    QSizeF card, host;
    QPointF got;
  };
  const Case cases[] = {
      {{2000, -500}, {700, 500}, {1000, 800}, {690, -150}},
      {{-2000, 2000}, {700, 500}, {1000, 800}, {-690, 560}},  // 90 above the bottom: 150 + 500 - 90
      {{10, 20}, {700, 500}, {1000, 800}, {10, 20}},
      {{50, -50}, {1200, 900}, {1000, 800}, {50, 0}},          // a card taller than the host cannot rise
  };
  for (const auto& c : cases) EXPECT_EQ(CardHost::clamp(c.asked, c.card, c.host), c.got) << c.asked.x() << "," << c.asked.y();
}

TEST(ModalOverlay, CardSitsCentredShrinksToTheWindowAndMovesFrom600) {
  TestSupport::VirtualTime time;
  ModalOverlay::setSavedOffset({});
  struct Case {
    QSizeF size;
    QRect card;
    bool movable;
  };
  const Case cases[] = {
      {{700, 500}, {150, 150, 700, 500}, true},
      {{2000, 2000}, {30, 32, 940, 736}, true},  // 94 % and 92 % of the window
      {{599, 400}, {201, 200, 599, 400}, false},  // half points round to whole pixels
      {{600, 400}, {200, 200, 600, 400}, true},
      {{0, 0}, {500, 400, 0, 0}, false},
  };
  for (const auto& c : cases) {
    Over over;
    auto* content = new FlatView;
    ModalOverlay* o = ModalOverlay::present(&over.view, content, c.size);
    time.clock.advance(0.5);
    EXPECT_EQ(o->cardFrame(), c.card) << c.size.width();
    EXPECT_EQ(o->movable(), c.movable) << c.size.width();
    EXPECT_EQ(o->popButton()->isVisibleTo(o), c.movable) << c.size.width();
    if (!c.size.isNull()) {
      EXPECT_EQ(content->geometry(), QRect(0, 0, c.card.width(), c.card.height()).adjusted(22, 20, -22, -20));
    }
    EXPECT_TRUE(o->backdrop().on() || c.size.isNull()) << "centred: blurred backdrop";
  }
  Over over;
  ModalOverlay* o = ModalOverlay::present(&over.view, new FlatView, {700, 500});
  time.clock.advance(0.5);  // after the entrance
  over.view.resize(1200, 900);
  EXPECT_EQ(o->geometry(), over.view.rect()) << "the overlay follows its view";
  EXPECT_EQ(o->cardFrame(), QRect(250, 200, 700, 500)) << "and keeps the card centred";
}

TEST(ModalOverlay, ADraggedCardIsRememberedClearsTheBackdropAndLetsClicksBesideIt) {
  TestSupport::VirtualTime time;
  ModalOverlay::setSavedOffset({});
  Over over;
  ModalOverlay* o = ModalOverlay::present(&over.view, new FlatView, {700, 500});
  QPoint band = o->cardFrame().topLeft() + QPoint(300, 30);
  auto mouse = [&](QEvent::Type type, QPoint at) {
    QMouseEvent e(type, at, o->mapToGlobal(at), Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(o, &e);
  };
  mouse(QEvent::MouseButtonPress, band);
  mouse(QEvent::MouseMove, band + QPoint(2000, 40));
  mouse(QEvent::MouseButtonRelease, band + QPoint(2000, 40));
  EXPECT_EQ(o->offset(), QPointF(690, 40)) << "clamped";
  EXPECT_EQ(ModalOverlay::savedOffset(), QPointF(690, 40));
  EXPECT_FALSE(o->backdrop().on());
  EXPECT_FALSE(o->mask().contains(QPoint(5, 5))) << "clicks beside the moved card reach the window";
  EXPECT_TRUE(o->mask().contains(o->cardFrame().center()));

  ModalOverlay* next = ModalOverlay::present(&over.view, new FlatView, {800, 500});
  EXPECT_EQ(next->offset(), QPointF(690, 40)) << "the next large sheet opens where the last was left";
  ModalOverlay* small = ModalOverlay::present(&over.view, new FlatView, {599, 500});
  EXPECT_EQ(small->offset(), QPointF()) << "a small card ignores it";

  QMouseEvent dbl(QEvent::MouseButtonDblClick, next->cardFrame().topLeft() + QPoint(300, 30), QPointF(), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(next, &dbl);
  EXPECT_EQ(next->offset(), QPointF());
  EXPECT_EQ(ModalOverlay::savedOffset(), QPointF()) << "a double click forgets it";
  EXPECT_TRUE(AppSettings::shared().value({"ui", "sheetOffset"}).is_null());
}

TEST(ModalOverlay, SavedOffsetReadsOnlyTwoNumbers) {
  const std::pair<json, QPointF> cases[] = {
      {json::array({12, -30.5}), {12, -30.5}}, {json::array({1, 2, 3}), {}}, {json::array({"a", 2}), {}}, {json("12,3"), {}}, {nullptr, {}}};
  for (const auto& [stored, want] : cases) {
    AppSettings::shared().set({"ui", "sheetOffset"}, stored.is_null() ? std::nullopt : std::optional<json>(stored));
    EXPECT_EQ(ModalOverlay::savedOffset(), want) << stored.dump();
  }
  AppSettings::shared().remove({"ui", "sheetOffset"});
}

TEST(ModalOverlay, EscTwiceClosesOnceAfterTheFadeAndPostsTheNotice) {
  TestSupport::VirtualTime time;
  Over over;
  int closes = 0, notices = 0;
  KitHost::onModalClosed().push_back([&] { ++notices; });
  ModalOverlay* o = ModalOverlay::present(&over.view, new FlatView, {500, 300}, [&] { ++closes; });
  QPointer<ModalOverlay> kept(o);
  esc(o);
  esc(o);
  o->close();
  EXPECT_EQ(closes, 0) << "onClose waits for the fade";
  time.clock.advance(0.25);
  QCoreApplication::processEvents();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(notices, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());
  KitHost::onModalClosed().pop_back();

  ModalOverlay* r = ModalOverlay::present(&over.view, new FlatView, {500, 300}, [&] { ++closes; });
  r->release();
  r->close();
  time.clock.advance(0.5);
  EXPECT_EQ(closes, 1) << "a release calls no onClose and a later close does nothing";
  EXPECT_EQ(ModalOverlay::current(), nullptr);
}

TEST(CardHosts, APoppedOutCardClosesOnceThroughItsWindow) {
  TestSupport::VirtualTime time;
  ModalOverlay::setSavedOffset({});
  Over over;
  int closes = 0;
  ModalHost* host = modal(over, {700, 400}, &closes);
  FlatView* card = host->card();
  host->popOut();
  ASSERT_TRUE(host->pop());
  EXPECT_EQ(card->window(), host->pop()->window()) << "the card lives in the window now";
  EXPECT_EQ(host->pop()->window()->windowTitle(), "Varnlight QEL");
  EXPECT_EQ(host->pop()->window()->minimumSize(), QSize(420, 320));
  EXPECT_EQ(ModalHost::current(), nullptr);
  EXPECT_EQ(ModalHost::retainedPopped().size(), 1u);
  host->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(ModalHost::retainedPopped().empty());

  ModalOverlay* o = ModalOverlay::present(&over.view, new FlatView, {700, 400}, [&] { ++closes; });
  o->popOut();
  ASSERT_TRUE(o->pop());
  EXPECT_EQ(ModalOverlay::popped().size(), 1u);
  o->pop()->window()->close();  // the window's own close box
  QCoreApplication::processEvents();
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(ModalOverlay::popped().empty());

  ModalHost* small = modal(over, {599, 400}, &closes);
  small->popOut();
  EXPECT_FALSE(small->pop()) << "a card under 600 does not pop out";
  EXPECT_FALSE(small->popButton()->isVisibleTo(small));
}

TEST(ModalHost, ASecondHostClosesTheFirstAndEscClosesOnlyTheCurrent) {
  TestSupport::VirtualTime time;
  Over over;
  int firstCloses = 0, secondCloses = 0;
  ToastCard* toast = Toast::show("Show saved", Toast::Kind::ok, &over.view);
  ModalHost* first = modal(over, {500, 300}, &firstCloses);
  EXPECT_GT(over.view.children().indexOf(toast), over.view.children().indexOf(first)) << "a shown toast stays above a new host";
  EXPECT_EQ(first->cardFrame(), QRect(250, 250, 500, 300));
  ModalHost* second = modal(over, {500, 300}, &secondCloses);
  EXPECT_EQ(firstCloses, 1) << "the first went with its onClose";
  EXPECT_EQ(ModalHost::current(), second);
  esc(&over.view);
  esc(&over.view);
  EXPECT_EQ(secondCloses, 1) << "Esc closes the current host once";
  EXPECT_EQ(ModalHost::current(), nullptr);
  time.clock.advance(0.3);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(over.view.findChildren<ModalHost*>().isEmpty()) << "both removed after the fade";
}

TEST(ToolModal, IsAsWideAs620AndAsTallAsItsRowsPlus42) {
  TestSupport::VirtualTime time;
  Over over({1400, 1000});
  auto* tool = new ToolModal;
  auto* row = new FlatView;
  row->resize(576, 300);
  tool->set({row});
  ModalOverlay* o = tool->present(&over.view);
  EXPECT_EQ(o->cardFrame().size(), QSize(620, 342));
  auto* taller = new FlatView;
  taller->resize(576, 100);
  tool->set({row, taller});
  EXPECT_EQ(o->cardFrame().size(), QSize(620, 300 + 12 + 100 + 42)) << "refitted";

  Theme::pin(&over.view, "light");
  time.clock.advance(0.5);
  QImage shot = over.view.grab().toImage();
  QPoint empty = o->cardFrame().topLeft() + QPoint(300, 20 + 300 + 6);  // in the gap between the rows
  EXPECT_EQ(shot.pixelColor(empty), QColor(Qt::white)) << "the card shows through the scrolling rows";
}

TEST(PopOutWindow, ARememberedFrameIsBroughtBackOntoAScreen) {
  const std::vector<QRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const std::pair<QRect, QRect> cases[] = {
      {{100, 100, 700, 500}, {100, 100, 700, 500}},
      {{2000, 50, 700, 500}, {2000, 50, 700, 500}},      // on the second screen
      {{5000, 3000, 700, 500}, {2500, 524, 700, 500}},   // gone screen: the nearest one
      {{100, -200, 700, 500}, {100, 0, 700, 500}},       // title bar above the top
  };
  for (const auto& [frame, want] : cases) EXPECT_EQ(PopOutWindow::onScreen(frame, screens), want) << frame.x() << "," << frame.y();
}

TEST(KitFactories, PromptTrimsAndCancelGivesNoneParagraphLinesRound) {
  std::vector<std::optional<QString>> answers;
  for (bool ok : {true, false}) {
    QInputDialog* d = promptText("Rename", "A new name", "  Sunday  ", "Rename", nullptr, [&](std::optional<QString> a) { answers.push_back(a); });
    d->setTextValue("  \tMorning show \t ");
    ok ? d->accept() : d->reject();
  }
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], QString("Morning show"));
  EXPECT_EQ(answers[1], std::nullopt);
  EXPECT_EQ(trimSpacesAndTabs(" a\nb \t"), "a\nb");

  std::unique_ptr<HelpText> para(shPara("Help", 13, Theme::mut(), std::nullopt, 1.5));
  EXPECT_EQ(para->lineHeight, 20) << "19.5 rounds to 20";
  EXPECT_EQ(*para->fitHeight(400), 20);
}

TEST(CardHost, TheCentredBackdropShowsWhatLiesUnderBlurredAndDimmed) {
  TestSupport::VirtualTime time;
  Theme::Drawing dark(false);
  Over over({600, 400});
  over.view.setFill(Token{QColor(0, 0, 0), QColor(0, 0, 0)});
  auto* square = new FlatView(Token{QColor(255, 255, 255), QColor(255, 255, 255)}, 0, &over.view);
  square->setGeometry(40, 100, 200, 200);
  square->show();
  auto* content = new FlatView;
  ModalOverlay* o = ModalOverlay::present(&over.view, content, {100, 80});
  time.clock.advance(0.5);
  ASSERT_TRUE(o->backdrop().on());
  QImage shot = over.view.grab().toImage();
  if (qEnvironmentVariableIsSet("VL_KIT_SHOT")) shot.save(qEnvironmentVariable("VL_KIT_SHOT"));
  int inside = qRed(shot.pixel(140, 200)), edge = qRed(shot.pixel(36, 200)), far = qRed(shot.pixel(5, 200));
  EXPECT_NEAR(inside, 128, 12) << "white under the dark scrim";
  EXPECT_GT(edge, 8) << "the blur spreads the square beyond its edge";
  EXPECT_LT(edge, inside);
  EXPECT_LT(far, 4);
  o->setOffset({200, 0});
  QImage moved = over.view.grab().toImage();
  EXPECT_EQ(qRed(moved.pixel(140, 200)), 255) << "a moved card leaves the window sharp and undimmed";
}

TEST(CardHost, CornersShowTheBackgroundUnderTheScrimInEachLook) {
  TestSupport::VirtualTime time;
  const std::pair<const char*, QRgb> looks[] = {{"light", qRgb(166, 166, 169)}, {"dark", qRgb(3, 3, 4)}};
  for (const auto& [look, want] : looks) {
    Over over({800, 600});
    Theme::pin(&over.view, look);
    ModalOverlay* o = ModalOverlay::present(&over.view, new FlatView, {620, 342});
    time.clock.advance(0.5);
    ASSERT_TRUE(o->backdrop().on()) << look;
    QImage shot = over.view.grab().toImage();
    for (QPoint corner : {QPoint(2, 2), QPoint(797, 597)}) {
      QColor got = shot.pixelColor(corner);
      EXPECT_LE(std::abs(got.red() - qRed(want)) + std::abs(got.green() - qGreen(want)) + std::abs(got.blue() - qBlue(want)), 6)
          << look << " " << got.name().toStdString();
    }
  }
}

TEST(ModalHost, ALargeCardOpensAtTheSavedOffsetASmallOneCentred) {
  TestSupport::VirtualTime time;
  const std::pair<double, QPointF> cases[] = {{700, {100, 50}}, {600, {100, 50}}, {599, {}}};
  for (const auto& [width, offset] : cases) {
    ModalOverlay::setSavedOffset({100, 50});
    Over over;
    ModalHost* h = ModalHost::show(new FlatView, &over.view, false, [w = width](QSizeF) { return QSizeF(w, 400); });
    EXPECT_EQ(h->offset(), offset) << width;
    EXPECT_EQ(h->movable(), width >= 600) << width;
    EXPECT_EQ(h->cardFrame().topLeft(), QPoint(int(std::round((1000 - width) / 2 + offset.x())), int(200 + offset.y()))) << width;
  }
  ModalOverlay::setSavedOffset({});
}

namespace {
class CountingGL : public QOpenGLWidget {
 public:
  using QOpenGLWidget::QOpenGLWidget;
  int paints = 0;

 protected:
  void paintGL() override { ++paints; }
};
}  // namespace

TEST(CardHost, TheBackdropLeavesOpenGLViewsDarkInsteadOfReadingThemBack) {
  TestSupport::VirtualTime time;
  Over over({600, 400});
  auto* panel = new FlatView(Token{QColor(255, 255, 255), QColor(255, 255, 255)}, 0, &over.view);
  panel->setGeometry(0, 0, 600, 400);
  panel->show();
  auto* gl = new CountingGL(panel);
  gl->setGeometry(300, 0, 300, 400);
  gl->show();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return gl->paints > 0; }));
  ModalOverlay* o = ModalOverlay::present(&over.view, new FlatView, {100, 80});
  time.clock.advance(0.5);
  int before = gl->paints;
  QImage picture = SheetBackdrop::under(o, 1, 0);
  EXPECT_EQ(gl->paints, before) << "no GPU read-back on the main thread";
  EXPECT_EQ(qRed(picture.pixel(100, 200)), 255) << "the views around it are drawn";
  EXPECT_EQ(qRed(picture.pixel(500, 200)), 0) << "the monitor's place is dark";
}

TEST(Confirm, AnswersLaterWithTheButtonPressed) {
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  for (bool ok : {true, false}) {
    std::optional<bool> answer;
    QMessageBox* box = Confirm::ask(&owner, "Delete the scene?", "It cannot be undone.", "Delete", [&](bool a) { answer = a; });
    ASSERT_TRUE(box);
    EXPECT_FALSE(answer) << "opened, not run in a nested loop";
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    QAbstractButton* press = nullptr;
    for (QAbstractButton* b : box->buttons())
      if ((b->text() == "Delete") == ok) press = b;
    ASSERT_TRUE(press);
    press->click();
    EXPECT_EQ(answer, ok);
  }
}
