// The settings pages' own controls: the segmented control's hit rule, the check line, the
// dashed add button's release rule, the QR tile's module size, the click recogniser and the
// holder that keeps clicks from a dimmed control.
#include <gtest/gtest.h>

#include <QTest>

#include "Kit/AppSwitch.h"
#include "Kit/CheckLine.h"
#include "Kit/ClickRecognizer.h"
#include "Kit/DashedAddButton.h"
#include "Kit/DimmedHolder.h"
#include "Kit/FlatView.h"
#include "Kit/KeyInput.h"
#include "Kit/SXTextField.h"
#include "Kit/QRCodeView.h"
#include "Kit/SegView.h"
#include "Kit/Theme.h"

TEST(SegView, SegmentsAndWhichClicksSelect) {
  std::vector<QString> changes;
  SegView seg({{"a", "Auto"}, {"b", "Both"}, {"c", "Camera"}}, "a", [&](const QString& id) { changes.push_back(id); });
  seg.resize(306, 34);
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(seg.segment(k).x(), 3 + 100 * k);
    EXPECT_DOUBLE_EQ(seg.segment(k).width(), 100);
  }
  seg.disabled = {"c"};
  struct Click {
    int x;
    QString value;  // after the click
    size_t changes;
  } clicks[] = {
      {150, "b", 1},  // another segment: selected and reported
      {150, "b", 1},  // the selected one: nothing
      {250, "b", 1},  // a disabled one: nothing
      {1, "a", 2},    // left of the first segment's edge still rounds to it
      {304, "a", 2},  // past the last segment: nothing
  };
  for (const auto& c : clicks) {
    QTest::mouseClick(&seg, Qt::LeftButton, {}, QPoint(c.x, 17));
    EXPECT_EQ(seg.value, c.value) << "click at " << c.x;
    EXPECT_EQ(changes.size(), c.changes) << "click at " << c.x;
  }
  EXPECT_EQ(changes, (std::vector<QString>{"b", "a"}));

  SegView empty({}, "", [&](const QString& id) { changes.push_back(id); });
  empty.resize(200, 34);
  QTest::mouseClick(&empty, Qt::LeftButton, {}, QPoint(100, 17));
  EXPECT_EQ(changes.size(), 2u) << "no options: clicks are ignored";
  QImage img(200, 34, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  empty.render(&img);
  EXPECT_EQ(img.pixelColor(100, 17).rgb(), Theme::s2().now().rgb()) << "only the track";
}

TEST(CheckLine, AClickAnywhereOnTheLineFlipsIt) {
  std::vector<bool> seen;
  CheckLine line(false, "Record every stream, with a long explanation that wraps onto a second line", [&](bool on) { seen.push_back(on); });
  line.resize(220, *line.fitHeight(220));
  EXPECT_GT(line.height(), 18) << "the text wraps and the line grows";
  QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(8, 8));       // the box
  QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(150, line.height() - 4));  // the text
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(DashedAddButton, ActsOnReleaseInsideAndNotWhenDisabled) {
  int runs = 0;
  FlatView host(Theme::bg(), 0);
  host.resize(400, 100);
  auto* b = new DashedAddButton("+ Add destination", [&] { ++runs; }, &host);
  b->setGeometry(0, 0, 400, 42);
  host.show();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(200, 21));
  EXPECT_EQ(runs, 1);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(200, 21));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 80));
  EXPECT_EQ(runs, 1) << "released outside: no action";

  // Disabled: half-strength outline, no hover fill, no action.
  QImage on(400, 42, QImage::Format_ARGB32_Premultiplied), off = on;
  on.fill(Qt::black);
  b->render(&on);
  b->setEnabled(false);
  QEnterEvent enter(QPointF(200, 21), QPointF(200, 21), QPointF(200, 21));
  QApplication::sendEvent(b, &enter);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(200, 21));
  EXPECT_EQ(runs, 1);
  off.fill(Qt::black);
  b->render(&off);
  auto brightest = [](const QImage& img) {
    int best = 0;
    for (int x = 0; x < img.width(); ++x) best = std::max(best, qGray(img.pixel(x, 1)));
    return best;
  };
  EXPECT_LT(brightest(off), brightest(on)) << "the disabled outline is fainter";
}

TEST(QRCodeView, ModulesFillTheTileLessItsMargin) {
  QRCodeView qr("https://example.com/");  // 20 bytes: a 25-module code
  qr.resize(120, 120);
  EXPECT_NEAR(qr.cell(), 4.32, 1e-9) << "25 modules in the 108-point square";
  QRCodeView small("vl://r/abc");  // a 21-module code
  small.resize(120, 120);
  EXPECT_NEAR(small.cell(), 108.0 / 21, 1e-9);
  QRCodeView none("");
  none.resize(120, 120);
  EXPECT_EQ(none.cell(), 0);
  QImage img(120, 120, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  small.render(&img);
  EXPECT_EQ(img.pixelColor(60, 2).rgb(), QColor(Qt::white).rgb()) << "the white margin";
  EXPECT_EQ(img.pixelColor(8, 8).rgb(), QColor(0x0B, 0x10, 0x20).rgb()) << "a finder pattern's corner module";
}

TEST(ClickRecognizer, RunsOnAClickInsideTheRow) {
  QWidget row;
  row.resize(300, 40);
  int runs = 0;
  auto* rec = new ClickRecognizer(&row, [&] { ++runs; });
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(150, 20));
  QTest::mouseClick(&row, Qt::RightButton, {}, QPoint(150, 20));
  QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(150, 20));
  QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(150, 90));
  EXPECT_EQ(runs, 1);
  rec->fire();
  EXPECT_EQ(runs, 2);
}

TEST(DimmedHolder, KeepsClicksFromTheControl) {
  int flips = 0;
  FlatView host(Theme::bg(), 0);
  host.resize(100, 40);
  auto* sw = new SwitchView(false, [&](bool) { ++flips; });
  auto* holder = new DimmedHolder(sw, &host);
  holder->setGeometry(10, 10, 32, 18);
  host.show();
  QWidget* hit = host.childAt(20, 19);
  EXPECT_EQ(hit, holder) << "the holder, never the control, is hit";
  QTest::mouseClick(hit, Qt::LeftButton, {}, QPoint(10, 9));
  EXPECT_EQ(flips, 0);
  EXPECT_FALSE(sw->on());
  EXPECT_DOUBLE_EQ(sw->paintOpacity(), 0.5);
}

TEST(KeyInput, HidesASecretAndCommitsAtEveryEndOfEditing) {
  QWidget host;
  host.resize(300, 100);
  auto* key = new KeyInput("abc", true, "Stream key", &host);
  key->setGeometry(0, 0, 200, 32);
  EXPECT_EQ(key->field->echoMode(), QLineEdit::Password);
  EXPECT_EQ(KeyInput("x", false, "").field->echoMode(), QLineEdit::Normal);
  std::vector<QString> commits;
  key->commit = [&](const QString& t) { commits.push_back(t); };
  QTest::keyClick(key->field, Qt::Key_Return);  // unchanged text still commits
  QTest::keyClicks(key->field, "d");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);  // Tab or a click elsewhere ends the edit
  QApplication::sendEvent(key->field, &out);
  EXPECT_EQ(commits, (std::vector<QString>{"abc", "abcd"}));
}
