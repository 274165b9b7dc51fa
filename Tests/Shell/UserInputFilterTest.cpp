#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>
#include <vector>

#include "Program/Shell/UserInputFilter.h"

namespace {
std::unique_ptr<QEvent> mouse(QEvent::Type type, Qt::MouseButton button) {
  QPointF at(5, 5);
  return std::make_unique<QMouseEvent>(type, at, at, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                                       Qt::NoModifier);
}
}  // namespace

TEST(UserInputFilter, ReportsDownsAndLeftUpsOnce) {
  struct Case {
    const char* name;
    std::unique_ptr<QEvent> event;
    std::optional<bool> reported;  // nothing: not reported
  };
  std::vector<Case> cases;
  cases.push_back({"left down", mouse(QEvent::MouseButtonPress, Qt::LeftButton), false});
  cases.push_back({"right down", mouse(QEvent::MouseButtonPress, Qt::RightButton), false});
  cases.push_back({"middle down", mouse(QEvent::MouseButtonPress, Qt::MiddleButton), false});
  cases.push_back({"double click", mouse(QEvent::MouseButtonDblClick, Qt::LeftButton), false});
  cases.push_back({"left up", mouse(QEvent::MouseButtonRelease, Qt::LeftButton), true});
  cases.push_back({"right up", mouse(QEvent::MouseButtonRelease, Qt::RightButton), std::nullopt});
  cases.push_back({"move", mouse(QEvent::MouseMove, Qt::NoButton), std::nullopt});
  cases.push_back({"key down", std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"), false});
  cases.push_back({"key up", std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"), std::nullopt});

  std::vector<bool> seen;
  UserInputFilter filter([&](bool leftUp) { seen.push_back(leftUp); });
  qApp->installEventFilter(&filter);
  QWindow window;
  QWidget widget;  // a widget the same event reaches after the window
  for (auto& c : cases) {
    seen.clear();
    c.event->setAccepted(false);
    QCoreApplication::sendEvent(&window, c.event.get());
    QCoreApplication::sendEvent(&widget, c.event.get());
    if (c.reported) {
      ASSERT_EQ(seen.size(), 1u) << c.name;
      EXPECT_EQ(seen[0], *c.reported) << c.name;
    } else {
      EXPECT_TRUE(seen.empty()) << c.name;
    }
  }
}
