// Slide decks: the PDF import, the deck store's guards and the slide source on air.
#include <gtest/gtest.h>

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <filesystem>

#include "Engine/Sources/SlideDecks.h"
#include "Engine/Sources/SlidesSource.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Support/TestSupport.h"

namespace {
// A PDF of one full-bleed colour per page, 800 x 450 points.
void makePdf(const std::string& path, const std::vector<QColor>& colours) {
  QPdfWriter pdf(QString::fromStdString(path));
  pdf.setPageSize(QPageSize(QSizeF(800, 450), QPageSize::Point));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p(&pdf);
  for (size_t i = 0; i < colours.size(); i++) {
    if (i) pdf.newPage();
    p.fillRect(QRect(0, 0, pdf.width(), pdf.height()), colours[i]);
  }
}

Source slides(const std::string& id, json raw) {
  Source s;
  s.id = id;
  s.type = "slides";
  s.raw = std::move(raw);
  return s;
}

std::optional<json> importInto(const std::string& pdf, const std::string& dataDir, std::string* message = nullptr) {
  SlideDecks::Import job;
  job.pdf = pdf;
  job.name = "Deck";
  job.kind = "file";
  job.notes = {"one", "two", "three", "four"};
  auto [deck, msg] = SlideDecks::importNow(job, dataDir, 1234.6);
  if (message) *message = msg.value_or("");
  return deck;
}
}  // namespace

TEST(SlideDecks, ImportRendersEveryPageAndItsThumbnail) {
  TestSupport::TempDir dir;
  makePdf(dir.file("deck.pdf"), {Qt::red, Qt::green, Qt::blue});
  std::optional<json> deck = importInto(dir.file("deck.pdf"), dir.file("data"));
  ASSERT_TRUE(deck);
  std::string id = (*deck)["id"];
  EXPECT_TRUE(SlideDecks::safeId(id));
  EXPECT_EQ(id.size(), 12u);
  EXPECT_EQ((*deck)["count"], 3);
  EXPECT_NEAR((*deck)["aspect"].get<double>(), 16.0 / 9, 1e-3);
  EXPECT_EQ((*deck)["notes"].size(), 3u) << "notes are cut to the page count";
  EXPECT_EQ((*deck)["added"], 1235);
  EXPECT_EQ((*deck)["idx"], 0);
  const QRgb want[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  for (int n = 0; n < 3; n++) {
    std::string folder = SlideDecks::folder(dir.file("data"), id) + "/" + std::to_string(n);
    QImage full(QString::fromStdString(folder + ".png")), thumb(QString::fromStdString(folder + ".t.png"));
    EXPECT_EQ(full.size(), QSize(1920, 1080)) << n;
    EXPECT_EQ(thumb.size(), QSize(384, 216)) << n;
    EXPECT_EQ(full.pixel(960, 540) & 0xffffff, want[n] & 0xffffff) << n;
  }
}

TEST(SlideDecks, ImportFailuresSayWhyAndLeaveNoFolder) {
  TestSupport::TempDir dir;
  makePdf(dir.file("ok.pdf"), {Qt::red, Qt::blue});
  TestSupport::writeFile(dir.file("text.pdf"), "not a pdf at all");
  TestSupport::writeFile(dir.file("blocker"), "a file where the data folder should be");
  struct Case {
    std::string pdf, data, message;
  };
  const Case cases[] = {
      {dir.file("missing.pdf"), dir.file("d1"), "That PDF could not be opened"},
      {dir.file("text.pdf"), dir.file("d2"), "That PDF could not be opened"},
      {dir.file("ok.pdf"), dir.file("blocker"), "The slides could not be saved. Check that the disk has space."},
  };
  for (const Case& c : cases) {
    std::string message;
    EXPECT_FALSE(importInto(c.pdf, c.data, &message)) << c.pdf;
    EXPECT_EQ(message, c.message) << c.pdf;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("d1/slides")));
}

TEST(SlideDecks, OnlySafeIdsNameAFolder) {
  struct Case {
    std::string id;
    bool safe;
  };
  const Case cases[] = {{"abc123", true},       {std::string(64, 'a'), true}, {std::string(65, 'a'), false},
                        {"", false},            {"../etc", false},            {"ABC", false},
                        {"a/b", false},         {"a b", false},               {".", false}};
  json list = json::array();
  for (const Case& c : cases) list.push_back({{"id", c.id}, {"count", 2}, {"aspect", 1.5}});
  AppSettings::shared().set({"ui", "slides"}, json{{"decks", list}, {"cur", ""}});
  for (const Case& c : cases) {
    EXPECT_EQ(SlideDecks::safeId(c.id), c.safe) << c.id;
    EXPECT_EQ(SlideDecks::deck(c.id).has_value(), c.safe) << "an unsafe id is a missing deck: " << c.id;
    if (!c.safe) EXPECT_FALSE(SlideDecks::slideURL(c.id, 0)) << c.id;
  }
  AppSettings::shared().remove({"ui", "slides"});
}

TEST(SlideDecks, AspectOutsideItsRangeReadsAsTheOutputShape) {
  struct Case {
    json aspect;
    QSize canvas;
  };
  const Case cases[] = {{4.0 / 3, {1440, 1080}}, {16.0 / 9, {1920, 1080}}, {3.0, {1920, 640}}, {0.05, {1920, 1080}},
                        {11, {1920, 1080}},      {"wide", {1920, 1080}},   {nullptr, {1920, 1080}}};
  for (const Case& c : cases) {
    json record = {{"id", "d"}, {"aspect", c.aspect}};
    EXPECT_EQ(SlidesSource::canvas(SlideDecks::aspect(record), 1920, 1080), c.canvas) << c.aspect.dump();
  }
}

TEST(SlidesSource, ShowsThePageItIsAskedForAndKeepsMissingDecksOffAir) {
  TestSupport::TempDir dir;
  makePdf(dir.file("deck.pdf"), {Qt::red, Qt::green, Qt::blue});
  AppSettings::shared().remove({"ui", "slides"});
  std::optional<json> deck;
  SlideDecks::Import job;
  job.pdf = dir.file("deck.pdf");
  job.name = "Colours";
  job.done = [&](std::optional<json> d, std::optional<std::string>) { deck = d ? d : json(nullptr); };
  SlideDecks::importDeck(job);
  ASSERT_TRUE(TestSupport::waitUntil([&] { return deck.has_value(); }, 30));
  ASSERT_TRUE(deck->is_object());
  std::string id = (*deck)["id"];
  EXPECT_EQ(AppSettings::shared().ui("slides")["cur"], id);

  auto s = SlidesSource::make(slides("s1", {{"deck", id}}), 640, 360);
  EXPECT_EQ(s->count(), 3);
  auto centre = [&] {
    s->finishPainting();
    s->update(0);
    TexturePtr tex = s->texture();
    return tex ? tex->readBGRA(s->width() / 2, s->height() / 2, 1, 1) : std::vector<uint8_t>{};
  };
  std::vector<uint8_t> px = centre();
  ASSERT_EQ(px.size(), 4u) << "no OpenGL";
  EXPECT_GT(px[2], 200);
  EXPECT_LT(px[1], 40);
  // The same id and deck keep the source and move it; the page is clamped to the deck.
  EXPECT_EQ(SlidesSource::make(slides("s1", {{"deck", id}, {"idx", 9}}), 640, 360), s);
  EXPECT_EQ(s->want(), 2);
  px = centre();
  EXPECT_EQ(s->shownIndex(), 2);

  for (const char* missing : {"nosuchdeck", "../../etc"}) {
    auto gone = SlidesSource::make(slides(std::string("s-") + missing, {{"deck", missing}}), 640, 360);
    EXPECT_EQ(gone->status(), "This slide deck is no longer in Varnlight") << missing;
    EXPECT_EQ(gone->count(), 0);
    gone->go(1, false);
    EXPECT_EQ(gone->want(), 0) << "only the first load";
  }
  AppSettings::shared().remove({"ui", "slides"});
}
