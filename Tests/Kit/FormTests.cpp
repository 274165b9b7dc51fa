// Settings form builders and their companions: chips by state, fields and boxes that fit their
// height, rows of fields that share a narrow width, date fields and the text-field handler.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "Kit/Card.h"
#include "Kit/DateField.h"
#include "Kit/FieldHandler.h"
#include "Kit/FieldRow.h"
#include "Kit/Form.h"
#include "Kit/FormText.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/SelectView.h"
#include "Kit/Stack.h"

TEST(Form, ChipsByState) {
  struct Case {
    const char* what;
    bool ok, bad;
    QColor text;
    bool glow;
  };
  for (const Case& c : {Case{"ok", true, false, Theme::ok().dark, true}, Case{"ok wins over bad", true, true, Theme::ok().dark, true},
                        Case{"bad", false, true, QColor(0xFF, 0x6B, 0x6B), false}, Case{"neither", false, false, Theme::mut().dark, false}}) {
    std::unique_ptr<ChipView> chip(Form::chip("Connected", c.ok, c.bad));
    EXPECT_EQ(chip->text, "CONNECTED") << c.what;
    EXPECT_EQ(chip->fg.dark, c.text) << c.what;
    EXPECT_EQ(chip->glow.has_value(), c.glow) << c.what;
    EXPECT_EQ(chip->height(), 20) << c.what;
  }
  std::unique_ptr<ChipView> neutral(Form::chip("Off", false, false));
  EXPECT_EQ(neutral->bg.dark, Theme::s3().dark);
  std::unique_ptr<ChipView> ok(Form::chip("On", true, false));
  EXPECT_NEAR(ok->bg.dark.alphaF(), 0.14, 0.01);
}

TEST(Form, FieldsAndBoxesFitTheirHeight) {
  auto* control = new QWidget;
  control->resize(100, 32);
  std::unique_ptr<Stack> field(Form::field("Name", control));
  EXPECT_EQ(field->items().size(), 2u) << "label and control, no help";
  EXPECT_EQ(field->gap, 5);
  double label = field->items()[0]->height();
  EXPECT_EQ(*field->fitHeight(300), label + 5 + 32);
  std::unique_ptr<Stack> helped(Form::field("Name", new QWidget, "Shown to your guests."));
  EXPECT_EQ(helped->items().size(), 3u);

  auto* only = new QWidget;
  only->resize(20, 16);
  std::unique_ptr<FormBox> li(Form::li({only}, 8, Theme::s1()));
  EXPECT_EQ(*li->fitHeight(400), 44) << "a short line is still 44 tall";
  li->resize(400, 44);
  li->layoutChildren();
  EXPECT_EQ(only->geometry(), QRect(13, 14, 400 - 26, 16)) << "one view spans the box, centred";

  std::unique_ptr<FormBox> note(Form::note("A note that wraps onto more than one line when the box is narrow enough to need it.", true));
  double one = *note->fitHeight(2000), many = *note->fitHeight(160);
  EXPECT_GT(many, one) << "the box follows the wrapped text";
  EXPECT_EQ(note->fill()->dark, Theme::warnFill().dark);
}

TEST(FieldRow, NarrowRowsGiveTheLastFieldsLess) {
  auto field = [](const QString& text) {
    auto* f = new QWidget;
    auto* l = label(text, KitFont::system(12), Theme::mut());
    l->setParent(f);
    f->resize(10, 50);
    return f;
  };
  auto* empty = field("");
  EXPECT_EQ(FieldRow::fieldWidth(empty), 80) << "an empty label still gives 80";
  auto* pillField = new QWidget;
  auto* pill = new PillSelect({{"a", "A very long option title"}}, "a", {}, pillField);
  EXPECT_EQ(FieldRow::fieldWidth(pillField), pill->boxWidth());
  auto *a = field("First"), *b = field("Second"), *c = field("Third");
  FieldRow row({a, b, c, empty, pillField}, 10);
  row.resize(190, 60);
  row.layoutChildren();
  EXPECT_EQ(a->geometry(), QRect(0, 0, 80, 50));
  EXPECT_EQ(b->geometry(), QRect(90, 0, 80, 50));
  EXPECT_EQ(c->geometry().width(), 10) << "what is left";
  EXPECT_EQ(empty->geometry().width(), 0) << "down to nothing, the frame still there";
  EXPECT_EQ(*row.fitHeight(10), 50) << "the tallest field";
}

TEST(DateField, ReportsEachEdit) {
  QDateTime start(QDate(2026, 5, 1), QTime(18, 30));
  std::vector<QDateTime> seen;
  DateField field(start, [&](const QDateTime& d) { seen.push_back(d); });
  EXPECT_EQ(*field.fitHeight(200), 32);
  EXPECT_FALSE(field.picker->hasFrame());
  EXPECT_EQ(field.picker->buttonSymbols(), QAbstractSpinBox::NoButtons);
  field.picker->setDateTime(start.addDays(1));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], start.addDays(1));
}

TEST(FieldHandler, ReturnChangeAndEnd) {
  struct Case {
    const char* what;
    bool newline, enter;
    int enters;
    bool fallsThrough;
  };
  for (const Case& c : {Case{"enter", false, true, 1, false}, Case{"newline never enters", true, true, 0, false},
                        Case{"no enter: the field's own Return", false, false, 0, true}}) {
    QLineEdit field;
    auto* h = new FieldHandler(&field);
    h->newline = c.newline;
    int enters = 0;
    std::vector<QString> changes;
    if (c.enter) h->onEnter = [&](const QString&) { ++enters; };
    h->onChange = [&](const QString& t) { changes.push_back(t); };
    QSignalSpy returned(&field, &QLineEdit::returnPressed);
    QTest::keyClicks(&field, "ab");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(enters, c.enters) << c.what;
    EXPECT_EQ(returned.count() > 0, c.fallsThrough) << c.what;
    EXPECT_EQ(changes.front(), "a") << c.what;
  }
  QPlainTextEdit lines;
  auto* h = new FieldHandler(&lines);
  h->newline = true;
  QTest::keyClicks(&lines, "a");
  QTest::keyClick(&lines, Qt::Key_Return);
  QTest::keyClicks(&lines, "b");
  EXPECT_EQ(lines.toPlainText(), "a\nb") << "multi-line text takes the break";
}
