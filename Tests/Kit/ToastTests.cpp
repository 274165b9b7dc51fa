// Toast cards: tone from the wording, one card per window, how long each kind stays, plain text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <thread>

#include "Kit/Toast.h"
#include "Support/TestSupport.h"

namespace {
QList<Toast*> cards(QWidget& host) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return host.findChildren<Toast*>(QString(), Qt::FindDirectChildrenOnly);
}
}  // namespace

TEST(Toast, GuessTakesItsToneFromTheWording) {
  using K = Toast::Kind;
  const std::tuple<K, const char*, K> cases[] = {
      {K::guess, "Your settings could not be read, so Varnlight started from its defaults", K::warn},
      {K::guess, "1 stream key could not be read. Paste it again in Destinations.", K::warn},
      {K::guess, "FAILED to open", K::warn},
      {K::guess, "Show “Sunday” saved", K::ok},
      {K::guess, "Brought across from Varnlight 1.0: 2 destinations, 3 shows.", K::info},
      {K::error, "Show saved", K::error},
      {K::ok, "could not", K::ok},
  };
  for (const auto& [kind, text, want] : cases) EXPECT_EQ(Toast::resolve(kind, text), want) << text;
  EXPECT_EQ(Toast::kindNamed("error"), K::error);
  EXPECT_EQ(Toast::kindNamed("guess"), K::guess);
  EXPECT_EQ(Toast::kindNamed("live"), K::guess) << "unknown names guess rather than fail";
}

TEST(Toast, ErrorsStaySixSecondsOthersThreeAndANewCardReplaces) {
  TestSupport::VirtualTime time;
  QMainWindow window;
  window.resize(800, 500);
  window.show();
  ASSERT_EQ(Toast::defaultHost(), &window);

  Toast* first = Toast::show("Show saved", Toast::Kind::ok);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parentWidget(), &window);
  Toast* second = Toast::show("<b>Settings could not be saved</b>", Toast::Kind::error);
  ASSERT_EQ(cards(window).size(), 1) << "a new toast replaces the shown one";
  EXPECT_EQ(second->text(), "<b>Settings could not be saved</b>");
  EXPECT_EQ(second->findChild<QLabel*>()->textFormat(), Qt::PlainText) << "outside text never renders as markup";
  EXPECT_LE(second->geometry().right(), window.width() - 16) << "inside the window, right-aligned";

  time.clock.advance(3.2);
  EXPECT_EQ(cards(window).size(), 1) << "an error stays past 3 s";
  time.clock.advance(3.0);
  EXPECT_TRUE(cards(window).isEmpty()) << "and goes after 6 s";

  Toast::show("Ready", Toast::Kind::info);
  time.clock.advance(2.9);
  EXPECT_EQ(cards(window).size(), 1);
  time.clock.advance(0.2);
  EXPECT_TRUE(cards(window).isEmpty()) << "other kinds go after 3 s";

  Toast* clicked = Toast::show("Ready", Toast::Kind::info);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(clicked, &press);
  EXPECT_TRUE(cards(window).isEmpty()) << "a click removes the card at once";
}

TEST(Toast, NoWindowShowsNothingAndOtherThreadsHopToTheMainThread) {
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  EXPECT_EQ(Toast::show("Nobody sees this"), nullptr);

  QMainWindow window;
  window.show();
  Toast* fromWorker = reinterpret_cast<Toast*>(1);
  std::thread([&] { fromWorker = Toast::show("From a worker", Toast::Kind::warn); }).join();
  EXPECT_EQ(fromWorker, nullptr) << "no card is touched off the main thread";
  ASSERT_TRUE(TestSupport::waitUntil([&] { return !cards(window).isEmpty(); }));
  EXPECT_EQ(cards(window).front()->text(), "From a worker");
  EXPECT_EQ(cards(window).front()->kind(), Toast::Kind::warn);
}
