// The drawing context: state rules, paths, paints, composite modes against cairo, shadows.
#include <cmath>
#include <numbers>

#include "CanvasFixture.h"
#include "Graphics/Canvas/GCanvas.h"

using namespace CanvasFixture;

TEST(Canvas, RectanglesAreYDownAndNormalised) {
  QImage img = blank(20, 20);
  {
    GCanvas c(img);
    c.fillRect(0, 0, 10, 10);
    c.fillRect(20, 20, -5, -5);
    c.fillStyle("red");
    c.fillRect(0, 15, 0, 5);
  }
  EXPECT_EQ(px(img, 0, 0), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(px(img, 17, 17), (std::array<int, 4>{0, 0, 0, 255}));
  EXPECT_EQ(px(img, 12, 12)[3], 0);
  EXPECT_EQ(px(img, 0, 17)[3], 0);
}

TEST(Canvas, StateSettersKeepTheirRules) {
  QImage img = blank(4, 4);
  GCanvas c(img);
  c.lineWidth(3);
  c.lineWidth(0);
  c.lineWidth(-2);
  c.lineWidth(std::nan(""));
  EXPECT_EQ(c.state().lineWidth, 3);
  c.globalAlpha(1.5);
  EXPECT_EQ(c.state().alpha, 1);
  c.globalAlpha(-1);
  EXPECT_EQ(c.state().alpha, 0);
  c.globalAlpha(std::nan(""));
  EXPECT_EQ(c.state().alpha, 1);
  c.shadowBlur(-3);
  EXPECT_EQ(c.state().shBlur, 0);
  for (const char* name : {"xor", "source-over", "Multiply"}) {
    c.globalCompositeOperation("multiply");
    c.globalCompositeOperation(name);
    EXPECT_EQ(c.state().comp, GCanvas::Comp::normal) << name;
  }
  c.restore();  // nothing saved: nothing happens
  c.fillStyle("#123");
  c.save();
  c.fillStyle("#456");
  c.restore();
  EXPECT_EQ(c.state().fill.css, "#123");
}

TEST(Canvas, PathsFollowTheCanvasRules) {
  QImage img = blank(100, 100);
  GCanvas c(img);
  c.arc(50, 50, -1, 0, 3);
  EXPECT_TRUE(c.path().isEmpty());
  c.arc(50, 50, 20, 0, 10);  // more than a turn: exactly one circle
  c.fill();
  double area = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) area += qAlpha(img.pixel(x, y)) / 255.0;
  EXPECT_NEAR(area, std::numbers::pi * 400, 8);

  QImage line = blank(20, 20);
  GCanvas l(line);
  l.lineTo(5, 5);
  l.stroke();
  EXPECT_TRUE(ink(line, 0).isEmpty());

  QImage round = blank(40, 10);
  GCanvas r(round);
  r.roundRect(0, 0, 40, 10, 50);  // radius 5
  r.fill();
  EXPECT_LT(px(round, 0, 0)[3], 60);
  EXPECT_EQ(px(round, 20, 5)[3], 255);
  EXPECT_GT(px(round, 0, 5)[3], 200);
}

TEST(Canvas, PaintsThatDrawNothing) {
  QImage img = blank(10, 10);
  img.fill(qRgba(0, 0, 255, 255));
  QImage before = img;
  {
    GCanvas c(img);
    c.fillStyle(std::make_shared<GGradient>(GGradient::Linear{0, 0, 10, 0}));
    c.fillRect(0, 0, 10, 10);
    c.fillStyle("transparent");
    c.fillRect(0, 0, 10, 10);
  }
  EXPECT_EQ(img, before);
  {
    GCanvas c(img);
    c.globalCompositeOperation("destination-in");
    c.fillStyle("transparent");
    c.fillRect(0, 0, 5, 10);
  }
  EXPECT_EQ(px(img, 2, 5)[3], 0);
  EXPECT_EQ(px(img, 7, 5)[3], 255);
}

TEST(Canvas, DrawImageStaysUpright) {
  QImage pic(2, 2, QImage::Format_ARGB32_Premultiplied);
  pic.setPixel(0, 0, qRgba(255, 0, 0, 255));
  pic.setPixel(1, 0, qRgba(255, 0, 0, 255));
  pic.setPixel(0, 1, qRgba(0, 0, 255, 255));
  pic.setPixel(1, 1, qRgba(0, 0, 255, 255));
  QImage img = blank(20, 20);
  {
    GCanvas c(img);
    c.drawImage(pic, 0, 0, 20, 20);
  }
  EXPECT_GT(px(img, 10, 2)[0], 200);
  EXPECT_GT(px(img, 10, 17)[2], 200);
}

namespace {
// Four stripes of different colours and opacities, drawn the same by both.
void backdrop(GCanvas& c) {
  const char* colours[] = {"rgb(200,40,40)", "rgba(30,160,90,0.78)", "rgba(40,60,220,0.5)", "transparent"};
  for (int i = 0; i < 4; ++i) {
    c.fillStyle(colours[i]);
    c.fillRect(i * 16, 0, 16, 32);
  }
}
void backdrop(cairo_t* cr) {
  double colours[][4] = {{200, 40, 40, 1}, {30, 160, 90, 0.78}, {40, 60, 220, 0.5}, {0, 0, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    cairo_set_source_rgba(cr, colours[i][0] / 255, colours[i][1] / 255, colours[i][2] / 255, colours[i][3]);
    cairo_rectangle(cr, i * 16, 0, 16, 32);
    cairo_fill(cr);
  }
}
}  // namespace

TEST(Canvas, CompositeModesMatchCairoOverTheShape) {
  struct Case {
    const char* name;
    cairo_operator_t op;
  } cases[] = {{"source-over", CAIRO_OPERATOR_OVER},   {"destination-out", CAIRO_OPERATOR_DEST_OUT},
               {"destination-in", CAIRO_OPERATOR_DEST_IN}, {"lighter", CAIRO_OPERATOR_ADD},
               {"multiply", CAIRO_OPERATOR_MULTIPLY},  {"screen", CAIRO_OPERATOR_SCREEN},
               {"overlay", CAIRO_OPERATOR_OVERLAY},    {"color", CAIRO_OPERATOR_HSL_COLOR}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QImage ours = blank(64, 32), ref = blank(64, 32);
    {
      GCanvas c(ours);
      backdrop(c);
      c.globalCompositeOperation(k.name);
      c.globalAlpha(0.9);
      c.fillStyle("rgba(250,200,30,0.8)");
      c.beginPath();
      c.rect(6, 6, 52, 20);
      c.fill();
    }
    {
      Cairo cairo(ref);
      backdrop(cairo.cr);
      cairo_set_operator(cairo.cr, k.op);
      cairo_set_source_rgba(cairo.cr, 250 / 255.0, 200 / 255.0, 30 / 255.0, 0.8 * 0.9);
      cairo_rectangle(cairo.cr, 6, 6, 52, 20);
      cairo_fill(cairo.cr);
    }
    EXPECT_LE(maxDiff(ours, ref, QRect(6, 6, 52, 20)), 3);
  }
}

TEST(Canvas, PathsGradientsAndAlphaMatchCairo) {
  QImage ours = blank(64, 64), ref = blank(64, 64);
  {
    GCanvas c(ours);
    c.globalAlpha(0.6);
    c.fillStyle("#2f6bff");
    c.beginPath();
    c.moveTo(4, 4);
    c.lineTo(60, 10);
    c.lineTo(20, 40);
    c.closePath();
    c.fill();
    c.globalAlpha(1);
    auto lin = std::make_shared<GGradient>(GGradient::Linear{0, 44, 64, 44});
    lin->addColorStop(0, "rgba(255,0,0,1)");
    lin->addColorStop(1, "rgba(0,0,255,0.5)");
    c.fillStyle(lin);
    c.fillRect(0, 44, 64, 8);
    auto rad = std::make_shared<GGradient>(GGradient::Radial{40, 30, 2, 44, 30, 16});
    rad->addColorStop(0, "#ffffff");
    rad->addColorStop(1, "rgba(0,128,0,0.25)");
    c.fillStyle(rad);
    c.fillRect(28, 14, 32, 28);
    c.strokeStyle("#000");
    c.lineWidth(3);
    c.beginPath();
    c.arc(12, 56, 6, 0, std::numbers::pi);
    c.stroke();
  }
  {
    Cairo k(ref);
    cairo_t* cr = k.cr;
    cairo_set_source_rgba(cr, 0x2f / 255.0, 0x6b / 255.0, 1, 0.6);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 60, 10);
    cairo_line_to(cr, 20, 40);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_t* lin = cairo_pattern_create_linear(0, 44, 64, 44);
    cairo_pattern_add_color_stop_rgba(lin, 0, 1, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(lin, 1, 0, 0, 1, 0.5);
    cairo_pattern_set_extend(lin, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, lin);
    cairo_rectangle(cr, 0, 44, 64, 8);
    cairo_fill(cr);
    cairo_pattern_destroy(lin);
    cairo_pattern_t* rad = cairo_pattern_create_radial(40, 30, 2, 44, 30, 16);
    cairo_pattern_add_color_stop_rgba(rad, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(rad, 1, 0, 128 / 255.0, 0, 0.25);
    cairo_pattern_set_extend(rad, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, rad);
    cairo_rectangle(cr, 28, 14, 32, 28);
    cairo_fill(cr);
    cairo_pattern_destroy(rad);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 12, 56, 6, 0, std::numbers::pi);
    cairo_stroke(cr);
  }
  EXPECT_LT(meanDiff(ours, ref, ours.rect()), 1.0);
  EXPECT_LE(maxDiff(ours, ref, QRect(2, 45, 60, 6)), 4);   // the linear gradient's inside
  EXPECT_LE(maxDiff(ours, ref, QRect(30, 16, 28, 24)), 6);  // the radial gradient's inside
}

TEST(Canvas, ShadowEdgeFollowsTheGaussianProfile) {
  // Blurs above 4 pixels of sigma are made on a reduced copy; the profile still holds.
  struct Case {
    double blur, tolerance;
  } cases[] = {{8, 0.02}, {18, 0.02}, {40, 0.02}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.blur);
    QImage img = blank(320, 160);
    {
      GCanvas c(img);
      c.shadowColor("#000");
      c.shadowBlur(k.blur);
      c.shadowOffsetX(150);
      c.fillRect(10, 20, 40, 120);
    }
    double sigma = k.blur / 2;
    double worst = 0;
    for (int x = 120; x <= 250; ++x) {
      double cx = x + 0.5;
      double expected = 0.5 * (std::erf((cx - 160) / (sigma * std::sqrt(2.0))) - std::erf((cx - 200) / (sigma * std::sqrt(2.0))));
      if (sigma > 12) expected *= 0.5 * (std::erf(60 / (sigma * std::sqrt(2.0))) - std::erf(-60 / (sigma * std::sqrt(2.0))));
      worst = std::max(worst, std::fabs(qAlpha(img.pixel(x, 80)) / 255.0 - expected));
    }
    EXPECT_LT(worst, k.tolerance);
    EXPECT_EQ(px(img, 30, 80)[3], 255);  // the shape itself stays on top
  }
}

TEST(Canvas, ShadowOffsetAndColourRules) {
  QImage img = blank(40, 60);
  {
    GCanvas c(img);
    c.shadowColor("rgba(0,0,0,0)");
    c.shadowBlur(10);
    c.shadowOffsetY(10);
    c.fillRect(10, 10, 20, 20);
  }
  EXPECT_EQ(px(img, 20, 35)[3], 0);
  img = blank(40, 60);
  {
    GCanvas c(img);
    c.fillStyle("red");
    c.shadowColor("#00f");
    c.shadowOffsetY(10);
    c.fillRect(10, 10, 20, 20);
  }
  EXPECT_EQ(px(img, 20, 35), (std::array<int, 4>{0, 0, 255, 255}));  // 10 px below, hard edge
  EXPECT_EQ(px(img, 20, 41)[3], 0);
  EXPECT_EQ(px(img, 20, 15), (std::array<int, 4>{255, 0, 0, 255}));
}
