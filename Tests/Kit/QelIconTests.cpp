// The path reader, the icon markup parser and icon drawing.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPainter>

#include "Helpers/Text.h"
#include "Kit/QelCut.h"
#include "Kit/QelIcon.h"
#include "Kit/QelSVGPath.h"

namespace {
struct El {
  QPainterPath::ElementType type;
  double x, y;
};
std::vector<El> elements(const char* data) {
  QPainterPath path;
  QelSVGPath::add(data, path);
  std::vector<El> out;
  for (int i = 0; i < path.elementCount(); ++i) {
    auto e = path.elementAt(i);
    out.push_back({e.type, std::round(e.x * 1000) / 1000, std::round(e.y * 1000) / 1000});
  }
  return out;
}
constexpr auto M = QPainterPath::MoveToElement;
constexpr auto L = QPainterPath::LineToElement;
constexpr auto C = QPainterPath::CurveToElement;
constexpr auto D = QPainterPath::CurveToDataElement;
bool same(const std::vector<El>& a, const std::vector<El>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type || std::abs(a[i].x - b[i].x) > 1e-3 || std::abs(a[i].y - b[i].y) > 1e-3) return false;
  return true;
}
std::string dump(const std::vector<El>& v) {
  std::string s;
  for (const auto& e : v) s += std::to_string(int(e.type)) + "(" + std::to_string(e.x) + "," + std::to_string(e.y) + ") ";
  return s;
}
}  // namespace

TEST(QelSVGPath, ReadsCommandsRepeatsAndCompactNumbers) {
  const std::pair<const char*, std::vector<El>> cases[] = {
      {"M10 10 20 20 30 10", {{M, 10, 10}, {L, 20, 20}, {L, 30, 10}}},
      {"m2 2 l3 0 h1 v1 z l1 0", {{M, 2, 2}, {L, 5, 2}, {L, 6, 2}, {L, 6, 3}, {L, 2, 2}, {M, 2, 2}, {L, 3, 2}}},
      {"M0 0 C0 5 5 5 5 0 S10 -5 10 0", {{M, 0, 0}, {C, 0, 5}, {D, 5, 5}, {D, 5, 0}, {C, 5, -5}, {D, 10, -5}, {D, 10, 0}}},
      {"M0 0 L5 5 S10 10 15 5", {{M, 0, 0}, {L, 5, 5}, {C, 5, 5}, {D, 10, 10}, {D, 15, 5}}},
      {"M0 0 A0 5 0 0 1 9 9", {{M, 0, 0}, {L, 9, 9}}},
      {"M1.5.5", {{M, 1.5, 0.5}}},
      {"M1e2 3", {{M, 100, 3}}},
      {"M-.5-.5", {{M, -0.5, -0.5}}},
      {"M0 0 L5 5 L1e999 3 L9 9", {{M, 0, 0}, {L, 5, 5}}},
      {"M0 0 L5 5 L7 x L9 9", {{M, 0, 0}, {L, 5, 5}}},
      {"M0 0 L5 5 Q1 2", {{M, 0, 0}, {L, 5, 5}}},
  };
  for (const auto& [data, want] : cases) {
    auto got = elements(data);
    EXPECT_TRUE(same(got, want)) << data << " gave " << dump(got);
  }
}

TEST(QelSVGPath, SmoothQuadraticsReflectAndArcsBecomeCurves) {
  // T reflects the last control point: the two quadratics are one symmetric wave.
  QPainterPath wave;
  QelSVGPath::add("M0 0 Q5 5 10 0 T20 0", wave);
  EXPECT_NEAR(wave.pointAtPercent(0.75).y(), -2.5, 0.3) << "the T control point is (15, -5)";
  QPainterPath half;
  QelSVGPath::add("M2 12 a10 10 0 0 0 20 0", half);
  int curves = 0;
  for (int i = 0; i < half.elementCount(); ++i) curves += half.elementAt(i).type == C;
  EXPECT_EQ(curves, 2) << "a half circle is two cubic curves";
  EXPECT_NEAR(half.currentPosition().x(), 22, 1e-9);
  EXPECT_NEAR(half.pointAtPercent(0.5).y(), 22, 0.05) << "sweep 0 bulges downwards in y-down units";
  EXPECT_EQ(QelSVGPath::numbers("1,2 3-4 .5x 6"), (std::vector<double>{1, 2, 3, -4, 0.5}));
}

TEST(QelIcon, ParsesShapesGroupsAndSkipsText) {
  auto rect = QelIcon::parse(R"(<rect x="0" y="0" width="10" height="4" rx="30" />)");
  ASSERT_EQ(rect.size(), 1u);
  QPainterPath want;
  want.addRoundedRect(QRectF(0, 0, 10, 4), 5, 2);
  EXPECT_EQ(rect[0].path, want) << "corners clamped to half the sides";

  auto parts = QelIcon::parse(R"(<g fill="currentColor" stroke="none"><circle cx="9" cy="6" r="1.6" /><circle cx="15" cy="6" r="1.6" /></g>)"
                              R"(<path d="M1 1 L2 2" /><text x="1">hi</text><polygon points="1 1 5 1 3 4 7" fill="currentColor" />)");
  ASSERT_EQ(parts.size(), 4u) << "the text element is not a part";
  EXPECT_TRUE(parts[0].fill && !parts[0].stroke);
  EXPECT_TRUE(parts[1].fill && !parts[1].stroke);
  EXPECT_TRUE(!parts[2].fill && parts[2].stroke) << "after </g> paths are stroked again";
  EXPECT_TRUE(parts[3].fill && parts[3].stroke);
  EXPECT_EQ(parts[3].path.elementCount(), 4) << "three points (the odd number ignored) and the close";

  EXPECT_EQ(QelIcon::table().size(), 114u);
  EXPECT_TRUE(QelIcon::parts("no-such-icon").empty());
  EXPECT_EQ(QelIcon::parts("grip").size(), 6u);
  for (const auto& [name, markup] : QelIcon::table()) EXPECT_FALSE(QelIcon::parts(name).empty()) << name;
  EXPECT_EQ(QelIcon::symbol("chevron.down"), "chevron-down");
  EXPECT_EQ(QelIcon::symbol("checkmark"), "check");
  EXPECT_EQ(QelIcon::symbol("no.such.symbol"), "");
}

TEST(QelIcon, DrawsCentredAsLargeAsTheShorterSide) {
  QImage img(30, 20, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    QelIcon::draw(p, "stop", QRectF(0, 0, 30, 20), Qt::red);  // a filled square from 6 to 18 of 24
  }
  auto inked = [&](int x, int y) { return img.pixelColor(x, y).alpha() > 128; };
  EXPECT_TRUE(inked(15, 10));
  EXPECT_TRUE(inked(11, 6)) << "the icon is 20 wide, starting 5 in";
  EXPECT_FALSE(inked(8, 10));
  EXPECT_FALSE(inked(22, 10));
  EXPECT_TRUE(QelIcon::image("no-such-icon", 44, Qt::red).isNull());
  QImage tinted = QelIcon::tinted(QelIcon::image("stop", 24, Qt::red), Qt::blue);
  EXPECT_EQ(tinted.pixelColor(12, 12), QColor(Qt::blue));
  EXPECT_EQ(tinted.pixelColor(1, 1).alpha(), 0);
}

TEST(QelCut, ShortensByWholeCharactersWithAnEllipsis) {
  QFont font("DejaVu Sans");
  font.setPixelSize(13);
  const QString emoji = QString::fromUtf8("Cam 😀😀😀 live"), accents = QString::fromUtf8("Cafe\u0301 cre\u0300me bru\u0302le\u0301e");
  QFontMetricsF fm(font);
  struct Case {
    const char* what;
    QString text;
    double width;
    QString want;
  };
  const Case cases[] = {
      {"fits: unchanged", "Scenes", 200, "Scenes"},
      {"no width: unchanged", "Scenes", 0, "Scenes"},
      {"negative width: unchanged", "Scenes", -5, "Scenes"},
      {"narrower than the ellipsis: the ellipsis alone", "Scenes", 2, QString::fromUtf8("…")},
      {"empty text", "", 2, ""},
      {"cut to what fits", "Scenes and sources", fm.horizontalAdvance(QString::fromUtf8("Scenes…")) + 0.5, QString::fromUtf8("Scenes…")},
  };
  for (const auto& c : cases) EXPECT_EQ(qelCut(c.text, font, c.width), c.want) << c.what;
  // At every width the kept part is whole characters of the text, and the result fits.
  for (const QString& text : {emoji, accents}) {
    for (double w = 1; w < fm.horizontalAdvance(text); w += 1) {
      QString got = qelCut(text, font, w);
      ASSERT_TRUE(got.endsWith(QString::fromUtf8("…"))) << w;
      QString kept = got.chopped(1);
      EXPECT_EQ(Text::cut(text, Text::length(kept)), kept) << "a character split at width " << w;
      if (!kept.isEmpty()) EXPECT_LE(fm.horizontalAdvance(got), w);
    }
  }
}
