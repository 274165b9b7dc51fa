// Toast cards: tone from the wording, where each host puts the card, how long each kind stays,
// one card per host, plain text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <thread>

#include "Kit/KitHost.h"
#include "Kit/ModalHost.h"
#include "Kit/Toast.h"
#include "Kit/ToastCard.h"
#include "Kit/WrapText.h"
#include "Support/TestSupport.h"

namespace {
QList<ToastCard*> cards(QWidget& host) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QList<ToastCard*> out;
  for (auto* c : host.findChildren<ToastCard*>(QString(), Qt::FindDirectChildrenOnly))
    if (c->isVisible()) out << c;
  return out;
}

// A main window whose content view is a plain flat view of that size.
struct Window {
  explicit Window(QSize size = {800, 500}) {
    content = new FlatView(Theme::bg());
    main.setCentralWidget(content);
    main.resize(size);
    main.show();
    QCoreApplication::processEvents();
  }
  QMainWindow main;
  FlatView* content;
};
}  // namespace

TEST(Toast, GuessTakesItsToneFromTheWordingFirstPatternWinning) {
  using K = Toast::Kind;
  const std::tuple<K, const char*, K> cases[] = {
      {K::guess, "Your settings could not be read, so Varnlight started from its defaults", K::warn},
      {K::guess, "FAILED to open", K::warn},
      {K::guess, "Show could not be saved", K::warn},   // a failure wins over success wording
      {K::guess, "Recording saved", K::live},          // on-air wording wins over success
      {K::guess, "Live level -2.0 dB", K::live},
      {K::guess, "Stream key copied", K::live},
      {K::guess, "Show “Sunday” saved", K::ok},
      {K::guess, "Link copied", K::ok},
      {K::guess, "Brought across from Varnlight 1.0: 2 destinations, 3 shows.", K::info},
      {K::error, "Show saved", K::error},
      {K::ok, "could not", K::ok},
      {K::live, "Show saved", K::live},
  };
  for (const auto& [kind, text, want] : cases) EXPECT_EQ(Toast::resolve(kind, text), want) << text;
  const std::pair<const char*, K> names[] = {{"error", K::error}, {"live", K::live}, {"guess", K::guess}, {"loud", K::guess}};
  for (const auto& [name, want] : names) EXPECT_EQ(Toast::kindNamed(name), want) << name;
  EXPECT_EQ(&Toast::dot(K::live), &Theme::bad());
  EXPECT_EQ(&Toast::dot(K::error), &Theme::warn()) << "errors share the warning amber";
  EXPECT_EQ(&Toast::dot(K::info), &Theme::acc());
}

TEST(Toast, SizesFollowTheHostWidthAndTheTextWrapsToTwoLines) {
  const std::string longText(400, 'x');
  struct Case {
    int hostWidth;
    std::string text;
    int textWidth;  // 0: the text's own width plus 4
    int lines;
  };
  const Case cases[] = {
      {300, "Show saved to the shows folder in your home", 210, 0},
      {1200, "Show saved", 0, 1},
      {1200, "Show saved to the shows folder in your home", 0, 1},
  };
  for (const auto& c : cases) {
    Window w({c.hostWidth, 600});
    ToastCard* card = Toast::show(c.text, Toast::Kind::ok);
    ASSERT_TRUE(card);
    int want = c.textWidth ? c.textWidth : card->label()->naturalWidth() + 4;
    EXPECT_EQ(card->label()->width(), want) << c.hostWidth;
    EXPECT_EQ(card->width(), want + 50);
    EXPECT_GE(card->height(), 40);
    if (c.lines) {
      EXPECT_EQ(card->label()->linesAt(card->label()->width()).size(), c.lines);
    }
  }
  Window wide({1200, 600});
  std::string text(40, ' ');
  text.append("many words ").append(60, '.').append(" and more words to wrap ").append(longText);
  ToastCard* card = Toast::show(text);
  WrapText* label = card->label();
  EXPECT_EQ(label->width(), 350) << "at most 400 wide";
  QStringList lines = label->linesAt(label->width());
  ASSERT_EQ(lines.size(), 2) << "at most two lines";
  EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << "the last line is cut";
  EXPECT_EQ(card->text().toStdString(), text) << "the card keeps the whole text";
}

TEST(Toast, PlacesInTheWindowCornerAModalCardASheetAndUnderAKnock) {
  TestSupport::VirtualTime time;
  Window w({1000, 700});
  ToastCard* corner = Toast::show("Show saved");
  time.clock.advance(0.5);  // the slide in has ended
  EXPECT_EQ(corner->parentWidget(), w.content);
  EXPECT_EQ(corner->geometry().right() + 1, 1000 - 16);
  EXPECT_EQ(corner->y(), 120);
  w.main.resize(1100, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(corner->geometry().right() + 1, 1100 - 16) << "the card keeps its distance from the right edge";

  auto* knock = new FlatView(Theme::s1(), 8, w.content);
  knock->setObjectName("knock");
  knock->setGeometry(700, 10, 280, 90);
  knock->show();
  ToastCard* below = Toast::show("Guest is knocking");
  time.clock.advance(0.5);
  EXPECT_EQ(below->y(), 120 + 90 + 8) << "below the knock card";
  delete knock;

  auto* modal = new FlatView(Theme::s1(), 16);
  ModalHost::show(modal, w.content, false, [](QSizeF) { return QSizeF(500, 300); });
  ToastCard* inCard = Toast::show("Show saved");
  time.clock.advance(0.5);
  ASSERT_EQ(inCard->parentWidget(), modal) << "the current modal's card hosts it";
  EXPECT_EQ(inCard->x(), (500 - inCard->width()) / 2);
  EXPECT_EQ(inCard->y(), 300 - inCard->height() - 14);
  EXPECT_EQ(cards(*w.content).size(), 1) << "a toast in a modal card leaves the window's alone";

  KitHost::provider().isToolSheet = [](const QWidget* v) { return v->objectName() == "sheet"; };
  for (double gap : {0.0, 12.0}) {
    FlatView host(Theme::s1(), 16);
    host.resize(900, 600);
    auto* sheet = new FlatView(std::nullopt, 0, &host);
    sheet->setObjectName("sheet");
    sheet->setProperty("cardGap", gap);
    sheet->setGeometry(20, 30, 860, 540);
    auto* card = new ToastCard("Saved", Toast::Kind::ok, &host);
    card->size(host.width());
    Toast::place(card, &host, true, 0);
    double head = gap > 0 ? 64 : 82;
    EXPECT_EQ(card->y(), int(30 + head + 10)) << "10 under the sheet's head, gap " << gap;
    EXPECT_EQ(card->x() + card->width() / 2, 20 + 430) << "centred on the sheet";
  }
  KitHost::provider().isToolSheet = nullptr;
}

TEST(Toast, ErrorsStaySixSecondsOthersThreeHoverHoldsAndANewCardReplaces) {
  TestSupport::VirtualTime time;
  Window w;
  struct Case {
    Toast::Kind kind;
    double stays;
  };
  for (const Case& c : {Case{Toast::Kind::error, 6}, Case{Toast::Kind::ok, 3}, Case{Toast::Kind::live, 3}, Case{Toast::Kind::guess, 3}}) {
    Toast::show("Ready", c.kind);
    time.clock.advance(c.stays - 0.1);
    EXPECT_EQ(cards(*w.content).size(), 1) << c.stays;
    time.clock.advance(0.1 + 0.3);  // the timer, then the 0.25 s fade
    EXPECT_TRUE(cards(*w.content).isEmpty()) << c.stays;
  }

  ToastCard* held = Toast::show("Ready", Toast::Kind::info);
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QCoreApplication::sendEvent(held, &enter);
  time.clock.advance(20);
  EXPECT_EQ(cards(*w.content).size(), 1) << "hovering holds it";
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(held, &leave);
  time.clock.advance(1.4);
  EXPECT_EQ(cards(*w.content).size(), 1);
  time.clock.advance(0.5);
  EXPECT_TRUE(cards(*w.content).isEmpty()) << "1.5 s more after leaving";

  Toast::show("Show saved", Toast::Kind::ok);
  ToastCard* second = Toast::show("<b>Settings could not be saved</b>", Toast::Kind::error);
  ASSERT_EQ(cards(*w.content).size(), 1) << "a new toast replaces the shown one at once";
  EXPECT_EQ(second->text(), "<b>Settings could not be saved</b>") << "plain text";
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(second, &press);
  EXPECT_TRUE(cards(*w.content).isEmpty()) << "a click removes the card at once";
}

TEST(Toast, NoWindowShowsNothingAndOtherThreadsHopToTheMainThread) {
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  EXPECT_EQ(Toast::show("Nobody sees this"), nullptr);

  Window w;
  ToastCard* fromWorker = reinterpret_cast<ToastCard*>(1);
  std::thread([&] { fromWorker = Toast::show("From a worker", Toast::Kind::warn); }).join();
  EXPECT_EQ(fromWorker, nullptr) << "no card is touched off the main thread";
  ASSERT_TRUE(TestSupport::waitUntil([&] { return !cards(*w.content).isEmpty(); }));
  EXPECT_EQ(cards(*w.content).front()->text(), "From a worker");
  EXPECT_EQ(cards(*w.content).front()->kind(), Toast::Kind::warn);
}
