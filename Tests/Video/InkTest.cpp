// Ink: sizes, preferences, the shared undo history and the export of board pages.
#include <gtest/gtest.h>

#include <QImage>

#include "Engine/Sources/Ink.h"
#include "Model/AppSettings.h"
#include "Platform/Pdf/PdfDocument.h"
#include "Support/TestSupport.h"

TEST(Ink, WidthsAndPreferences) {
  struct Case {
    const char* tool;
    int step;
    double w;
  };
  const Case cases[] = {{"pen", 0, 3}, {"pen", 2, 12}, {"hi", 1, 28}, {"laser", 2, 9}, {"erase", 2, 80}, {"brush", 1, 6}};
  for (const Case& c : cases) EXPECT_EQ(Ink::width(c.tool, c.step), c.w) << c.tool << c.step;
  AppSettings::shared().set({"ui", "ink"}, "broken");
  EXPECT_EQ(Ink::prefs()["tool"], "pen");
  Ink::setPref({{"tool", "hi"}});
  EXPECT_EQ(Ink::prefs()["tool"], "hi");
  EXPECT_EQ(Ink::prefs()["color"], "#ff375f") << "the other defaults stay";
  AppSettings::shared().remove({"ui", "ink"});
}

TEST(Ink, HistoryKeepsTheNewest200Steps) {
  while (Ink::historySize()) Ink::undo();
  Ink::undo();  // empty: nothing
  std::vector<int> undone;
  for (int i = 0; i < 201; i++) Ink::push([&undone, i] { undone.push_back(i); });
  EXPECT_EQ(Ink::historySize(), 200u);
  while (Ink::historySize()) Ink::undo();
  ASSERT_EQ(undone.size(), 200u);
  EXPECT_EQ(undone.front(), 200);
  EXPECT_EQ(undone.back(), 1) << "the oldest step was dropped";
}

TEST(Ink, SuggestedFileNames) {
  struct Case {
    std::string name, file;
  };
  const Case cases[] = {{"Plan:a/b", "Plan a b"}, {"Plan: a", "Plan  a"}, {"a//::b", "a b"}, {"  \t/  ", "Whiteboard"},
                        {std::string(100, 'x'), std::string(80, 'x')}, {"Été ☀", "Été ☀"}};
  for (const Case& c : cases) EXPECT_EQ(Ink::fileName(c.name), c.file) << c.name;
}

TEST(Ink, ExportWritesAFittedPdfOrThePngAndReportsOnce) {
  TestSupport::TempDir dir;
  json board = {{"id", "wb1"}, {"name", "Plan/Week"}, {"bg", "grid"},
                {"pages", json::array({json::array(), json::array(), json::array()})}};
  std::vector<std::string> toasts;
  std::optional<std::string> answer = dir.file("out.pdf");
  std::string suggested;
  Ink::hooks().toast = [&](const std::string& t) { toasts.push_back(t); };
  Ink::hooks().save = [&](const std::string& name, bool, std::function<void(std::optional<std::string>)> done) {
    suggested = name;
    done(answer);
  };
  Ink::exportPDF(board);
  EXPECT_EQ(suggested, "Plan Week.pdf");
  ASSERT_EQ(toasts, std::vector<std::string>{"Saved out.pdf"});
  std::unique_ptr<PdfDocument> pdf = PdfDocument::open(dir.file("out.pdf"));
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->pageCount(), 3);
  EXPECT_EQ(pdf->pageSize(2), QSizeF(960, 540));

  Ink::exportPages("x", {}, false);
  EXPECT_EQ(toasts.back(), "Nothing to save");
  answer = std::nullopt;  // cancelled: silent
  Ink::exportPage(board);
  EXPECT_EQ(suggested, "Plan Week – page 1.png");
  EXPECT_EQ(toasts.size(), 2u);
  answer = dir.file("none/page.png");
  Ink::exportPage(board);
  EXPECT_EQ(toasts.back().rfind("Could not save: ", 0), 0u) << toasts.back();
  answer = dir.file("page.png");
  Ink::exportPage(board);
  EXPECT_EQ(QImage(QString::fromStdString(dir.file("page.png"))).size(), QSize(1920, 1080));
  Ink::hooks() = {};
}
