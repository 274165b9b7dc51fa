// Whiteboards: the board store, the drawing of backgrounds and strokes, and the source.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "Engine/Sources/BoardDrawing.h"
#include "Engine/Sources/WhiteboardSource.h"
#include "Engine/Sources/Whiteboards.h"
#include "Model/AppSettings.h"
#include "Support/TestSupport.h"

namespace {
QImage draw(const std::function<void(QPainter&)>& fn, int w = 1920, int h = 1080) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  fn(p);
  p.end();
  return img;
}
bool white(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }

struct Store : ::testing::Test {
  void SetUp() override {
    AppSettings::shared().remove({"ui", "boards"});
    Whiteboards::drafts().clear();
    Whiteboards::clockMs() = [this] { return ms; };
  }
  void TearDown() override {
    Whiteboards::clockMs() = [] { return 0.0; };
    AppSettings::shared().remove({"ui", "boards"});
  }
  double ms = 1700000000000;
};
}  // namespace

TEST(BoardDrawing, GridAndLinedBackgroundsSitOnTheirSteps) {
  QImage grid = draw([](QPainter& p) { BoardDrawing::background(p, "grid", 1920, 1080); });
  for (int x : {60, 120, 1860}) EXPECT_FALSE(white(grid.pixel(x, 30))) << "vertical line at " << x;
  for (int x : {59, 61, 90, 1890}) EXPECT_TRUE(white(grid.pixel(x, 30))) << x;
  for (int y : {60, 1020}) EXPECT_FALSE(white(grid.pixel(30, y))) << "horizontal line at " << y;
  EXPECT_TRUE(white(grid.pixel(30, 1050)));
  QImage lined = draw([](QPainter& p) { BoardDrawing::background(p, "lined", 1920, 1080); });
  EXPECT_TRUE(white(lined.pixel(30, 60))) << "lines start at the second step";
  EXPECT_FALSE(white(lined.pixel(30, 120)));
  EXPECT_GT(qRed(lined.pixel(153, 500)), qBlue(lined.pixel(153, 500))) << "the margin is red";
  QImage black = draw([](QPainter& p) { BoardDrawing::background(p, "black", 64, 36); }, 64, 36);
  EXPECT_EQ(black.pixel(10, 10), qRgb(18, 19, 22));
}

TEST(BoardDrawing, StrokesDrawDotsLinesAndHighlighter) {
  struct Case {
    json stroke;
    QPoint inside, outside;
    int alpha;
  };
  // A 108-pixel canvas: width w draws w / 10 pixels wide.
  const Case cases[] = {
      {{{"p", {0.5, 0.5}}, {"w", 200}, {"c", "#ff0000"}}, {54 + 7, 54}, {54 + 13, 54}, 255},  // a dot of radius 10
      {{{"p", {0.1, 0.5, 0.9, 0.5}}, {"w", 200}, {"c", "#ff0000"}}, {54, 54}, {54, 70}, 255},
      {{{"p", {0.1, 0.5, 0.9, 0.5}}, {"w", 200}, {"c", "#ff0000"}, {"t", "hi"}}, {54, 54}, {54, 70}, 92},
      {{{"p", {0.1, 0.5, "x", 0.5, 0.9}}, {"w", 200}, {"c", "#ff0000"}}, {5, 54}, {40, 54}, 255},  // odd last dropped
  };
  for (const Case& c : cases) {
    QImage img = draw([&](QPainter& p) { BoardDrawing::stroke(p, c.stroke, 108, 108); }, 108, 108);
    EXPECT_NEAR(qAlpha(img.pixel(c.inside)), c.alpha, 2) << c.stroke.dump();
    EXPECT_EQ(qAlpha(img.pixel(c.outside)), 0) << c.stroke.dump();
  }
  QImage none = draw([](QPainter& p) { BoardDrawing::stroke(p, {{"p", {0.5}}}, 100, 100); }, 100, 100);
  EXPECT_EQ(qAlpha(none.pixel(50, 50)), 0) << "one number is not a point";
}

TEST_F(Store, NewBoardsNeverShareAnIdAndDeletingMovesTheCurrentBoard) {
  json a = Whiteboards::newBoard("grid");
  json b = Whiteboards::newBoard("white");  // same millisecond
  EXPECT_NE(a["id"], b["id"]);
  EXPECT_EQ(a["id"], "wb" + Whiteboards::base36(1700000000000));
  EXPECT_EQ(b["name"], "Whiteboard 2");
  EXPECT_EQ(Whiteboards::boards()["cur"], b["id"]);
  EXPECT_EQ(Whiteboards::boards()["layout"], "side");
  Whiteboards::deleteBoard(a["id"]);
  EXPECT_EQ(Whiteboards::boards()["cur"], b["id"]) << "the first remaining board";
  Whiteboards::deleteBoard(b["id"]);
  EXPECT_EQ(Whiteboards::boards()["cur"], "");
  EXPECT_TRUE(Whiteboards::boards()["list"].empty());
  json c = Whiteboards::newBoard("white");
  EXPECT_EQ(c["name"], "Whiteboard 1");
}

TEST_F(Store, PagesAndPageIndexReadMalformedBoardsAsDefaults) {
  struct Case {
    json board;
    size_t pages;
    int index;
  };
  json three = json::array({json::array(), json::array(), json::array()});
  const Case cases[] = {{{{"pages", three}, {"page", 7}}, 3, 2}, {{{"pages", three}, {"page", -1}}, 3, 0},
                        {{{"pages", "x"}, {"page", 1}}, 1, 0},   {{{"pages", json::array()}}, 1, 0},
                        {json::object(), 1, 0},                  {{{"pages", three}, {"page", "2"}}, 3, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(Whiteboards::pages(c.board).size(), c.pages) << c.board.dump();
    EXPECT_EQ(Whiteboards::pageIndex(c.board), c.index) << c.board.dump();
  }
  Whiteboards::save({{"id", "wbx"}, {"name", "X"}}, false);
  EXPECT_TRUE(Whiteboards::board("wbx")) << "a record not in the list is appended";
}

TEST_F(Store, SourceShowsTheCurrentBoardWithItsGridAndStroke) {
  json b = Whiteboards::newBoard("grid");
  b["pages"] = json::array({json::array({{{"t", "pen"}, {"c", "#ff0000"}, {"w", 40}, {"p", {0.2, 0.5, 0.8, 0.5}}}})});
  Whiteboards::save(b, true);
  Source spec;
  spec.id = "w1";
  spec.type = "whiteboard";
  spec.raw = {{"board", "not-a-board"}};
  WhiteboardSource s(spec);
  for (int i = 0; i < 20; i++) s.refresh();
  s.finishPainting();
  EXPECT_LE(s.paints(), 2) << "refreshes before the paint cost one paint";
  s.update(0);
  TexturePtr tex = s.texture();
  ASSERT_TRUE(tex) << "no OpenGL";
  auto at = [&](int x, int y) { return tex->readBGRA(x, y, 1, 1); };
  std::vector<uint8_t> stroke = at(960, 540), line = at(60, 30), paper = at(90, 30);
  ASSERT_EQ(stroke.size(), 4u);
  EXPECT_GT(stroke[2], 240);
  EXPECT_LT(stroke[1], 20);
  EXPECT_LT(line[2], 250) << "grid line";
  EXPECT_EQ(paper[2], 255);
  EXPECT_EQ(paper[0], 255);
}
