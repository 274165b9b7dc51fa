#include <gtest/gtest.h>

#include "Model/AudioFile.h"
#include "Model/Layouts/SceneBackgrounds.h"
#include "Model/Layouts/StudioLayers.h"
#include "Model/Layouts/StudioLayouts.h"

using json = nlohmann::json;

namespace {
void expectRect(const LayoutRect& got, const LayoutRect& want, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " [" << i << "]";
}
}  // namespace

TEST(LayoutCatalogue, OrderAndShape) {
  const char* builtin[] = {"solo",        "framed1",   "side",     "interview",   "pip",          "pipleft",   "split",
                           "screencam",   "angleleft", "angleright", "book",      "wings",        "angled3",   "arc4",
                           "slidecorner", "slidesideL", "slidecornerL", "slideside", "presenter", "three",     "panel3",
                           "main2",       "trio",      "grid",     "grid4f",      "spotlight",    "main3",     "main4",
                           "five",        "grid6",     "grid6f",   "piptl",       "pipbig",       "shoulder",  "stack3",
                           "mainright",   "pip3",      "row4",     "pip4",        "mainleft3",    "grid5",     "spot5"};
  const char* content[] = {"cside3", "cside3L", "ccorner3", "ccorner3L", "cside4", "cside4L",
                           "ccorner4", "ccorner4L", "cside5", "cside5L", "ccorner5", "ccorner5L"};
  std::vector<std::string> want(std::begin(builtin), std::end(builtin));
  want.insert(want.end(), std::begin(content), std::end(content));
  std::vector<std::string> got;
  for (const auto& l : studioLayoutList()) got.push_back(l.key);
  EXPECT_EQ(got, want);

  for (const auto& l : studioLayoutList()) {
    EXPECT_EQ(static_cast<size_t>(l.group), l.slotNames.size()) << l.key;
    EXPECT_EQ(l.rects.size(), l.slotNames.size()) << l.key;
    EXPECT_LE(l.fits.size(), l.slotNames.size()) << l.key;
    EXPECT_LE(l.radii.size(), l.slotNames.size()) << l.key;
    EXPECT_LE(l.tilts.size(), l.slotNames.size()) << l.key;
    EXPECT_TRUE(l.devices.empty()) << l.key;
    for (const auto& r : l.rects) {  // every slot lies inside the frame ("spotlight" ends at 1.0001)
      EXPECT_GE(r[0], 0) << l.key;
      EXPECT_GE(r[1], 0) << l.key;
      EXPECT_LE(r[0] + r[2], 1 + 2e-4) << l.key;
      EXPECT_LE(r[1] + r[3], 1 + 2e-4) << l.key;
    }
  }
  EXPECT_TRUE(studioLayout("interview")->framed);
  EXPECT_TRUE(studioLayout("book")->backdrop);
  EXPECT_FALSE(studioLayout("gphone1"));
  EXPECT_EQ(studioLayout("solo")->label, "Full screen");
}

TEST(LayoutCatalogue, ComputedRectangles) {
  struct Case {
    const char* key;
    size_t slot;
    LayoutRect want;
  } cases[] = {
      {"interview", 0, {0.03, 0.27, 0.46, 0.46}},   {"interview", 1, {0.51, 0.27, 0.46, 0.46}},
      {"cside3", 2, {0.735, 0.5075, 0.24, 0.4125}}, {"cside3L", 1, {0.025, 0.08, 0.24, 0.4125}},
      {"ccorner3", 1, {0.648, 0.79, 0.16, 0.18}},   {"ccorner3L", 2, {0.192, 0.79, 0.16, 0.18}},
      {"cside4", 3, {0.735, 0.65, 0.24, 0.27}},     {"ccorner4", 1, {0.476, 0.79, 0.16, 0.18}},
      {"ccorner4L", 3, {0.364, 0.79, 0.16, 0.18}},  {"cside5", 2, {0.735, 0.29375, 0.24, 0.19875}},
      {"cside5L", 4, {0.025, 0.72125, 0.24, 0.19875}}, {"ccorner5", 1, {0.304, 0.79, 0.16, 0.18}},
      {"ccorner5L", 4, {0.536, 0.79, 0.16, 0.18}},  {"grid4f", 2, {0.03, 77.0 / 150, 0.4625, 13.0 / 30}},
  };
  for (const auto& c : cases) expectRect(studioLayout(c.key)->rects.at(c.slot), c.want, std::string(c.key));
  const StudioLayout& c4 = *studioLayout("ccorner4");
  EXPECT_EQ(c4.slotNames, (std::vector<std::string>{"Slides", "Person 1", "Person 2", "Person 3"}));
  EXPECT_EQ(c4.fits.at(0), "contain");
  EXPECT_EQ(c4.fits.at(3), "cover");
  EXPECT_EQ(c4.radii, (std::vector<double>{0, 12, 12, 12}));
  EXPECT_TRUE(studioRow(0, 0.02, 0.03).empty());
}

TEST(LayoutCatalogue, TemplateLayoutsFollowTheBuiltIns) {
  StudioLayout a, b, solo;
  a.key = "my_a";
  b.key = "my_b";
  solo.key = "solo";
  solo.label = "Mine";
  for (auto* l : {&a, &b, &solo}) l->custom = true, l->group = 7;
  studioSetCustomLayouts({a, b});
  EXPECT_EQ(studioLayoutList().size(), 56u);
  EXPECT_EQ(studioLayoutList().back().key, "my_b");
  EXPECT_TRUE(studioLayout("my_a"));
  studioSetCustomLayouts({solo});
  EXPECT_EQ(studioLayoutList().size(), 55u);
  EXPECT_FALSE(studioLayout("my_a"));
  EXPECT_EQ(studioLayout("solo")->label, "Full screen");  // a template never replaces a built-in
  studioSetCustomLayouts({});
  EXPECT_EQ(studioLayoutList().size(), 54u);
}

TEST(LayoutCatalogue, PhoneStepsCard) {
  expectRect(phoneStepsRect("phoneside"), {0.4, 0.71, 0.57, 0.24}, "phoneside");
  expectRect(phoneStepsRect("phonesideL"), {0.03, 0.71, 0.57, 0.24}, "phonesideL");
  expectRect(phoneStepsRect("phonetutL"), {0.03, 0.4, 0.39, 0.52}, "phonetutL");
  expectRect(phoneStepsRect("solo"), {0.58, 0.4, 0.39, 0.52}, "solo");
}

TEST(LayoutLayers, FromLayoutAndSources) {
  AudioFile::ids().insert("M");
  struct Case {
    const char* name;
    const char* key;
    std::vector<std::string> sources;
    const char* want;  // the keys each layer must hold, in order (null = key absent)
  } cases[] = {
      {"pip", "pip", {"A", "B"}, R"([{"src":"A","x":0,"y":0,"w":1,"h":1},{"src":"B","x":0.675,"y":0.675,"w":0.3,"h":0.3}])"},
      {"pip, empty inset", "pip", {"A", ""}, R"([{"src":"A","w":1}])"},
      {"pip, empty main", "pip", {"", "B"}, R"([{"src":"B","x":0.675}])"},
      {"side, one too many", "side", {"A", "B", "C"}, R"([{"src":"A"},{"src":"B"}])"},
      {"sound takes no slot", "solo", {"A", "M"}, R"([{"src":"A"},{"src":"M","x":0,"w":1}])"},
      {"sound first", "solo", {"M", "A"}, R"([{"src":"A"},{"src":"M"}])"},
      {"framed", "framed1", {"A"},
       R"([{"src":"A","x":0.06,"y":0.06,"w":0.88,"h":0.88,"radius":18,"border":{"w":0,"color":"#ffffff"}}])"},
      {"tilted inset", "angleright", {"A", "B"}, R"([{"src":"A","radius":16,"tilt":0},{"src":"B","radius":16,"tilt":-0.2}])"},
      {"slides fit", "slidecorner", {"A", "B"}, R"([{"src":"A","fit":"contain","radius":0},{"src":"B","fit":"cover","radius":16}])"},
      {"unknown key is solo", "nosuch", {"A", "B"}, R"([{"src":"A","x":0,"y":0,"w":1,"h":1}])"},
      {"no device frames", "cside4", {"A", "B"}, R"([{"src":"A","device":null,"guestPhone":null},{"src":"B","device":null}])"},
  };
  for (const auto& c : cases) {
    auto layers = studioLayers(c.key, c.sources, false);
    json want = json::parse(c.want);
    ASSERT_EQ(layers.size(), want.size()) << c.name;
    for (size_t i = 0; i < layers.size(); ++i) {
      EXPECT_EQ(layers[i]["id"].get<std::string>().size(), 7u) << c.name;
      EXPECT_EQ(layers[i]["cv"], 2) << c.name;  // complete form
      for (const auto& [k, v] : want[i].items()) {
        if (v.is_null()) EXPECT_FALSE(layers[i].contains(k)) << c.name << " " << k;
        else EXPECT_EQ(layers[i][k], v) << c.name << " layer " << i << " " << k;
      }
    }
  }
  AudioFile::ids().erase("M");
}

TEST(SceneBackgrounds, ColourText) {
  struct Case {
    const char* text;
    float alpha;
    std::array<float, 4> want;
  } cases[] = {
      {"#ffffff", 1, {1, 1, 1, 1}},
      {" 00b140 ", 0.5f, {0, 177 / 255.0f, 64 / 255.0f, 0.5f}},
      {"\t#fa0", 1, {1, 170 / 255.0f, 0, 1}},
      {"#12345678", 1, {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}},
      {"", 0.3f, {0, 0, 0, 0.3f}},
      {"#abcd", 1, {0, 0, 0, 1}},
      {"#zzzzzz", 1, {0, 0, 0, 1}},
      {"##fff", 1, {0, 0, 0, 1}},
      {"#ff00gg", 1, {0, 0, 0, 1}},
      {"#ffffff\n", 1, {1, 1, 1, 1}},  // a line break is not trimmed, but it lies past the six digits
      {"\n#ffffff", 1, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    auto got = hexColor(c.text, c.alpha);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(got[i], c.want[i]) << "'" << c.text << "' [" << i << "]";
  }
  ASSERT_EQ(sceneBgs().size(), 7u);
  EXPECT_EQ(sceneBgs()[0].key, "none");
  EXPECT_FALSE(sceneBgs()[0].bg);
  for (size_t i = 1; i < sceneBgs().size(); ++i) EXPECT_TRUE(sceneBgs()[i].bg) << sceneBgs()[i].key;
  EXPECT_EQ(*sceneBgs()[1].bg, frameBg());
  EXPECT_EQ(frameBg(), json::parse(R"({"from":"#1b2236","to":"#0a0d16"})"));
}
