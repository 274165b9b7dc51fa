// The sheet snapshot: an open window-modal dialog is painted into the window's snapshot at its
// place, at twice the view's size, and the line comes only after the picture was written.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>

#include "Kit/FlatView.h"
#include "Program/Shell/AppDelegate.h"
#include "Support/TestSupport.h"

namespace {
struct StudioWindow {
  StudioWindow() {
    content = new FlatView(Token{QColor(10, 20, 30), QColor(10, 20, 30)});
    window.setCentralWidget(content);
    window.setProperty("vlContent", QVariant::fromValue<QObject*>(content));
    window.resize(400, 300);
    window.show();
    AppDelegate::shared().window = &window;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window.isVisible() && content->width() > 0; }));
  }
  ~StudioWindow() { AppDelegate::shared().window = nullptr; }
  MainWindow window;
  FlatView* content;
};
}  // namespace

TEST(PictureChecks, AnOpenSheetIsPaintedIntoTheSnapshotOnlyWhenThereIsOne) {
  TestSupport::TempDir dir;
  TestSupport::LogCapture log;
  StudioWindow studio;
  QString path = QString::fromStdString(dir.file("s.png"));
  QSize view = studio.content->size();
  ASSERT_TRUE(studio.content->grab().toImage().save(path));

  AppDelegate::shared().addSheetToSnapshot(path.toStdString());
  EXPECT_EQ(QImage(path).size(), view) << "no sheet: the snapshot stays";
  EXPECT_TRUE(log.lines().empty());

  QDialog sheet(&studio.window);
  sheet.setWindowModality(Qt::WindowModal);
  sheet.setStyleSheet("background: rgb(250, 0, 0);");
  sheet.resize(120, 80);
  sheet.show();
  ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.isVisible(); }));
  AppDelegate::shared().addSheetToSnapshot(path.toStdString());
  QImage out(path);
  EXPECT_EQ(out.size(), view * 2);
  QPoint at = (sheet.geometry().center() - studio.content->mapToGlobal(QPoint(0, 0))) * 2;
  ASSERT_TRUE(QRect(QPoint(), out.size()).contains(at)) << at.x() << "," << at.y();
  EXPECT_GT(qRed(out.pixel(at)), 200) << "the sheet at its place";
  EXPECT_EQ(qBlue(out.pixel(2, 2)), 30) << "the studio under it";
  EXPECT_TRUE(log.contains("snapshot: added the attached sheet (120×80)"));

  TestSupport::LogCapture unwritable;
  AppDelegate::shared().addSheetToSnapshot(dir.file("none.png"));
  EXPECT_TRUE(unwritable.lines().empty()) << "no base picture: nothing to add";
}
