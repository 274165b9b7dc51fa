// Theme choice, tokens and flat views: which appearance a run gets, how tokens resolve, and the
// look a FlatView takes from its tokens.
#include <gtest/gtest.h>

#include "Kit/FlatView.h"
#include "Kit/LayerLook.h"
#include "Kit/Theme.h"

TEST(Theme, ChoosesLightOnlyForTheExactWord) {
  using O = std::optional<std::string>;
  const std::tuple<O, O, bool, const char*> cases[] = {
      {std::nullopt, std::nullopt, false, "no setting, no switch: dark"},
      {std::nullopt, "Light", false, "the word is case-sensitive"},
      {std::nullopt, "light", true, "the setting"},
      {std::nullopt, "bright", false, "unknown words are dark"},
      {"light", "dark", true, "--theme-test light over the setting"},
      {"dark", "light", false, "--theme-test dark over the setting"},
      {"sepia", "light", false, "any other override word is dark"},
  };
  for (const auto& [word, setting, light, why] : cases) EXPECT_EQ(Theme::wantsLight(word, setting), light) << why;
  using Args = std::vector<std::string>;
  const std::tuple<Args, O, const char*> switches[] = {
      {{"varnlight"}, std::nullopt, "no switch"},
      {{"varnlight", "--theme-test", "light", "--quit-at", "3"}, "light", "the word after the switch"},
      {{"varnlight", "--quit-at", "3", "--theme-test"}, std::nullopt, "the switch last has no word"},
  };
  for (const auto& [args, word, why] : switches) EXPECT_EQ(Theme::overrideIn(args), word) << why;
}

TEST(Theme, TokensResolveByAppearanceAndAliasesAreTheSameObject) {
  {
    Theme::Drawing dark(false);
    EXPECT_EQ(Theme::bg().now(), QColor(0x05, 0x06, 0x08));
    EXPECT_EQ(Theme::panelLine().now().alpha(), 0) << "dark panels have no border from panelLine";
    QColor t = Theme::tint(0.1).now();
    EXPECT_EQ(t.rgb() & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NEAR(t.alphaF(), 0.1, 0.005);
  }
  {
    Theme::Drawing light(true);
    EXPECT_EQ(Theme::bg().now(), QColor(0xE6, 0xE6, 0xEB));
    EXPECT_EQ(Theme::dangerText().now(), QColor(0xC4, 0x12, 0x30));
    QColor t = Theme::tint(0.1).now();
    EXPECT_EQ(t.rgb() & 0xFFFFFF, 0u);
    EXPECT_NEAR(t.alphaF(), 0.08, 0.005);
  }
  EXPECT_EQ(&Theme::inputBg(), &Theme::field());
  EXPECT_EQ(&Theme::inputLine(), &Theme::fieldLine());
  EXPECT_EQ(&Theme::mutText(), &Theme::mut());
  EXPECT_EQ(&Theme::redText(), &Theme::pgmName());
  EXPECT_EQ(&Theme::pgm(), &Theme::live());
}

TEST(Theme, AWindowMayPinItsOwnAppearance) {
  QWidget window;
  QWidget* child = new QWidget(&window);
  Theme::pin(&window, "light");
  EXPECT_TRUE(Theme::isLight(child));
  EXPECT_EQ(Theme::windowAppearance(child), "light");
  Theme::pin(&window, "dark");
  EXPECT_FALSE(Theme::isLight(child));
  Theme::pin(&window, "");
  EXPECT_EQ(Theme::windowAppearance(child), Theme::appAppearance());
}

TEST(FlatView, CardShadowOnlyInLightAndCornersClampedToHalfTheHeight) {
  QWidget window;
  window.resize(200, 200);
  auto* card = (new FlatView(std::nullopt, 16, &window))->card();
  card->setGeometry(20, 20, 100, 20);
  EXPECT_DOUBLE_EQ(card->shadowCorner(), 10) << "20 high with radius 16";
  Theme::pin(&window, "light");
  auto shadow = card->shadowNow();
  ASSERT_TRUE(shadow);
  // Tokens keep Qt's 16-bit alpha (0.08, 0.1); what is painted is the 8-bit value.
  EXPECT_EQ(shadow->color.rgba(), qRgba(0, 0, 0, 20));
  EXPECT_EQ(shadow->blur, 8);
  EXPECT_EQ(shadow->dy, 2);
  Theme::pin(&window, "dark");
  EXPECT_FALSE(card->shadowNow()) << "no shadow in the dark appearance";
  EXPECT_EQ(card->border()->in(true).rgba(), qRgba(0, 0, 0, 26));
}

TEST(FlatView, PaintsFillBorderAndAShadowSiblingBelowIt) {
  QWidget window;
  window.resize(200, 120);
  Theme::pin(&window, "light");
  auto* card = (new FlatView(std::nullopt, 8, &window))->card();
  card->setGeometry(40, 30, 100, 50);
  window.show();
  QImage img = window.grab().toImage();
  EXPECT_EQ(img.pixelColor(90, 55), QColor(Qt::white)) << "the card's fill, s1";
  QColor edge = img.pixelColor(40, 55);
  EXPECT_LT(edge.red(), 255) << "the panelLine border darkens the edge";
  QColor below = img.pixelColor(90, 82);
  EXPECT_LT(below.alpha() == 0 ? 255 : below.red(), 255) << "a soft shadow below the card";
  card->setBorder(std::nullopt);
  img = window.grab().toImage();
  EXPECT_EQ(img.pixelColor(41, 55), QColor(Qt::white)) << "no border once the token is gone";
}

TEST(LayerLook, APlainWidgetTakesTokensForItsWindowAndLaterCallsAmendTheLook) {
  QWidget window;
  window.resize(120, 80);
  auto* plain = new QWidget(&window);
  plain->setGeometry(10, 10, 100, 60);
  const Token fill{QColor(10, 20, 30), QColor(200, 210, 220)}, line{QColor(255, 0, 0), QColor(0, 0, 255)};
  gfxLayerLook(plain, line, std::nullopt, fill);
  window.show();
  struct Case {
    const char* appearance;
    QColor fill, edge;
  };
  for (const auto& [appearance, fillWant, edgeWant] :
       {Case{"dark", fill.dark, fill.dark}, Case{"light", fill.light, fill.light}}) {
    Theme::pin(&window, appearance);
    QImage img = plain->grab().toImage();
    EXPECT_EQ(img.pixelColor(50, 30), fillWant) << appearance;
    EXPECT_EQ(img.pixelColor(0, 30), edgeWant) << appearance << ": no border until a width is given";
  }
  gfxLayerLook(plain, std::nullopt, 1.0);
  for (const auto& [appearance, fillWant, edgeWant] :
       {Case{"dark", fill.dark, line.dark}, Case{"light", fill.light, line.light}}) {
    Theme::pin(&window, appearance);
    QImage img = plain->grab().toImage();
    EXPECT_EQ(img.pixelColor(50, 30), fillWant) << appearance << ": the earlier background stays";
    EXPECT_EQ(img.pixelColor(0, 30), edgeWant) << appearance;
  }
  EXPECT_EQ(plain->findChildren<QObject*>().size(), 1) << "one look per view";
}
