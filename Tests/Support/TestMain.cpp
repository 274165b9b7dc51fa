// Test entry: an application object (widgets when the binary needs a display) so main-queue
// hops, timers and Qt types work as in the program.
#include <gtest/gtest.h>

#ifdef VL_TEST_GUI
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  App app(argc, argv);
  return RUN_ALL_TESTS();
}
