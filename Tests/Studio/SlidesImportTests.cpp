// Importing slides from a link: only a Google Slides share link gives a deck id, the download
// address is always built from that id, and redirects go to Google hosts over https only. The
// progress card's text and bar.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "Engine/Sources/SlideDecks.h"
#include "Support/TestSupport.h"
#include "Studio/Sheets/SlidesBusy.h"
#include "Studio/Sheets/SlidesImporter.h"
#include "Studio/Sheets/SlidesLink.h"

TEST(SlidesLink, OnlyShareLinksGiveADeck) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"https://docs.google.com/presentation/d/1AbC_defGHIjkl-MNOP/edit?usp=sharing", "1AbC_defGHIjkl-MNOP"},
      {"  https://docs.google.com/presentation/d/1AbC_defGHIjkl-MNOP  ", "1AbC_defGHIjkl-MNOP"},
      {"http://docs.google.com/presentation/d/1AbC_defGHIjkl-MNOP/edit", std::nullopt},
      {"https://docs.google.com.evil.example/presentation/d/1AbC_defGHIjkl-MNOP", std::nullopt},
      {"https://docs.google.com/document/d/1AbC_defGHIjkl-MNOP/edit", std::nullopt},
      {"https://docs.google.com/presentation/d/../../etc/passwd", std::nullopt},
      {"https://docs.google.com/presentation/d/short", std::nullopt},
      {"file:///home/me/deck.pdf", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [link, id] : cases) EXPECT_EQ(SlidesLink::deckId(link), id) << link;
  EXPECT_EQ(SlidesLink::exportURL("1AbC_defGHIjkl-MNOP"), "https://docs.google.com/presentation/d/1AbC_defGHIjkl-MNOP/export/pdf");
  const std::pair<const char*, bool> hops[] = {{"https://doc-0s-8k-docs.googleusercontent.com/docs/x", true},
                                               {"https://docs.google.com/presentation/d/x/export/pdf", true},
                                               {"http://doc-0s.googleusercontent.com/x", false},
                                               {"https://googleusercontent.com.evil.example/x", false},
                                               {"", false}};
  for (auto [to, ok] : hops) EXPECT_EQ(SlidesLink::redirectAllowed(to), ok) << to;
  EXPECT_FALSE(SlidesImporter::addLink("https://example.com/deck")) << "refused before any download";
  EXPECT_FALSE(SlidesImporter::busy());
}

TEST(SlidesBusy, ShowsTheSlideCountOnceKnown) {
  SlidesBusy card;
  card.set("Downloading the slides…", 0, 0);
  EXPECT_EQ(card.line.toStdString(), "Downloading the slides…");
  EXPECT_DOUBLE_EQ(card.frac, 0.04);
  card.set("ignored", 3, 12);
  EXPECT_EQ(card.line.toStdString(), "Drawing slide 3 of 12…");
  EXPECT_DOUBLE_EQ(card.frac, 0.25);
}

TEST(SlidesImporter, OneImportAtATimeReportsEachStepAndEnds) {
  QTemporaryDir dir;
  std::string pdf = dir.filePath("three.pdf").toStdString();
  {
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageSize(QPageSize(QSizeF(800, 450), QPageSize::Point));
    QPainter p(&writer);
    for (int i = 0; i < 3; ++i) {
      if (i) writer.newPage();
      p.fillRect(QRect(0, 0, writer.width(), writer.height()), QColor::fromHsv(i * 100, 255, 255));
    }
  }
  std::vector<std::string> seen;
  SlidesImporter::onBusy() = [&] {
    const auto& b = SlidesImporter::busy();
    seen.push_back(b ? b->step + " " + std::to_string(b->done) + "/" + std::to_string(b->total) : "done");
  };
  size_t before = SlideDecks::decks().size();
  ASSERT_TRUE(SlidesImporter::importFile(pdf, "Three"));
  EXPECT_FALSE(SlidesImporter::importFile(pdf, "Again")) << "a second import waits for the first";
  ASSERT_TRUE(TestSupport::waitUntil([] { return !SlidesImporter::busy(); }, 30));
  SlidesImporter::onBusy() = nullptr;
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "Reading the file… 0/0");
  EXPECT_EQ(seen[seen.size() - 2], "Drawing the slides… 3/3");
  EXPECT_EQ(seen.back(), "done");
  ASSERT_EQ(SlideDecks::decks().size(), before + 1);
  EXPECT_EQ(SlideDecks::count(SlideDecks::decks()[0]), 3) << "the new deck comes first";
}
