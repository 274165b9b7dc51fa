// Importing slides from a link: only a Google Slides share link gives a deck id, the download
// address is always built from that id, and redirects go to Google hosts over https only. The
// progress card's text and bar.
#include <gtest/gtest.h>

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
