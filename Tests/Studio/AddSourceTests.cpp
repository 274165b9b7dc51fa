// Adding sources: the one add operation, the website and file rules, device names, the camera
// list, and the popover driven by the keyboard and mouse.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "Helpers/Text.h"
#include "Kit/QelIconButton.h"
#include "SourcesFixture.h"
#include "Studio/AddSource/AddSource.h"
#include "Studio/AddSource/AddSourcePop.h"
#include "Studio/AddSource/AddSourceSpecs.h"
#include "Studio/AddSource/DeviceName.h"
#include "Studio/AddSource/PopRow.h"
#include "Studio/Screen/ScreenPicker.h"

namespace {
json emptyStudio() { return json::parse(R"({"resolution":"64x36","sources":[],"scenes":[]})"); }
}  // namespace

TEST(AddSource, AddTable) {
  SharedEngine engine(emptyStudio());
  struct Case {
    const char* name;
    json spec;
    bool scene;
    json owner;
    bool studioOnly;
    int scenesAdded;
  };
  const Case cases[] = {
      {"plain: owner studio, solo scene", {{"type", "test"}, {"name", "T"}}, true, "studio", false, 1},
      {"studioOnly keeps no owner", {{"type", "camera"}, {"name", "C"}, {"studioOnly", true}}, true, nullptr, true, 1},
      {"owner given is kept", {{"type", "test"}, {"owner", "streamer"}}, false, "streamer", false, 0},
      {"kept id", {{"id", "keep1"}, {"type", "test"}}, true, "studio", false, 1},
  };
  for (const auto& c : cases) {
    size_t scenes = engine->studio.scenes.size();
    std::string id = AddSource::add(c.spec, c.scene);
    ASSERT_FALSE(id.empty()) << c.name;
    if (c.spec.contains("id")) EXPECT_EQ(id, c.spec["id"]) << c.name;
    const Source* s = engine->studio.source(id);
    ASSERT_TRUE(s) << c.name;
    EXPECT_EQ(s->raw.value("owner", json()), c.owner) << c.name;
    EXPECT_EQ(s->raw.contains("studioOnly"), c.studioOnly) << c.name;
    EXPECT_EQ(engine->studio.scenes.size(), scenes + size_t(c.scenesAdded)) << c.name;
    if (c.scenesAdded) {
      const Scene& solo = engine->studio.scenes.back();
      EXPECT_EQ(solo.raw.value("layout", json()), "solo") << c.name;
      EXPECT_EQ(solo.raw.value("slots", json()), json::array({id})) << c.name;
    }
  }
  // A second add of an id the studio has returns it and adds nothing.
  size_t sources = engine->studio.sources.size(), scenes = engine->studio.scenes.size();
  EXPECT_EQ(AddSource::add({{"id", "keep1"}, {"type", "test"}}, true), "keep1");
  EXPECT_EQ(engine->studio.sources.size(), sources);
  EXPECT_EQ(engine->studio.scenes.size(), scenes);
}

TEST(AddSource, NothingWithoutAnEngine) { EXPECT_EQ(AddSource::add({{"type", "test"}}, true), ""); }

TEST(AddSource, WebsiteTable) {
  struct Case {
    const char* typed;
    std::optional<std::string> name, url;
  };
  const Case cases[] = {
      {"example.com", "example.com", "https://example.com"},
      {"  www.example.org/path ", "example.org", "https://www.example.org/path"},
      {"http://www.a.www.b.net", "a.b.net", "http://www.a.www.b.net"},
      {"ftp://files.example.com", std::nullopt, std::nullopt},
      {"javascript:alert(1)", std::nullopt, std::nullopt},
      {"file:///etc/passwd", std::nullopt, std::nullopt},
      {"https://", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    auto site = AddSourceSpecs::website(c.typed);
    if (!c.name) {
      EXPECT_FALSE(site.spec) << c.typed;
      EXPECT_EQ(site.error, "That is not a web address") << c.typed;
      continue;
    }
    ASSERT_TRUE(site.spec) << c.typed;
    EXPECT_EQ((*site.spec)["name"], *c.name) << c.typed;
    EXPECT_EQ((*site.spec)["url"], *c.url) << c.typed;
    EXPECT_EQ((*site.spec)["zoom"], 1) << c.typed;
  }
  std::string longHost(60, 'a');
  EXPECT_EQ((*AddSourceSpecs::website(longHost + ".com").spec)["name"].get<std::string>().size(), 40u);
}

TEST(AddSource, FileNamesCutOnCharacters) {
  std::string name;
  for (int i = 0; i < 60; ++i) name += "👩‍👩‍👧";  // one grapheme of several code points
  json spec = AddSourceSpecs::file("/m/" + name + ".mp4", "video", "");
  EXPECT_EQ(spec["name"].get<std::string>(), Text::cut(name, 48));
  EXPECT_EQ(QString::fromStdString(spec["name"]).size(), QString::fromStdString(name).size() * 48 / 60);
  EXPECT_EQ(spec["mode"], "loop");
  EXPECT_FALSE(spec.contains("folder"));
  json song = AddSourceSpecs::file("/m/Song.FLAC", "video", "Music");
  EXPECT_EQ(song["mode"], "take");
  EXPECT_EQ(song["folder"], "Music");
  EXPECT_TRUE(AddSourceSpecs::audioFile("/m/Song.FLAC"));
}

TEST(DeviceName, MakerDevicesByUsbVendor) {
  DeviceName::forget();
  struct Case {
    CaptureDevice d;
    std::string nice;
  };
  const Case cases[] = {
      {{"HD Webcam (046d:0825)", "VendorID_1133 ProductID_2085", "usb-1"}, "HD Webcam"},
      {{"Blackmagic Design", "VendorID_7899 ProductID_1", "usb-2"}, "Blackmagic Camera"},
      {{"Blackmagic Design (1edb:be49)", "", "pci-3"}, "Blackmagic Camera"},
      {{"Blackmagic Design", "", "usb-1edb-4"}, "Blackmagic Design"},  // "1edb" in the id alone is no vendor
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceName::nice(c.d), c.nice) << c.d.name;
  EXPECT_EQ(DeviceName::repaired("Web Presenter", "VendorID_7899 ProductID_5"), "Blackmagic Camera");
  EXPECT_EQ(DeviceName::repaired("UltraStudio Recorder", "VendorID_7899 ProductID_5"), std::nullopt);
  EXPECT_EQ(DeviceName::repaired("Cam", "VendorID_78990"), std::nullopt);
  EXPECT_EQ(DeviceName::usbVendor("VendorID_7899 ProductID_1"), 0x1edb);
}

TEST(AddSource, CamerasCountUsesAndLeaveOutOurOwn) {
  Studio studio;
  studio.sources.push_back(Source::fromJSON({{"id", "c1"}, {"type", "camera"}, {"name", "Desk"}, {"nativeId", "u1"}}));
  std::vector<CaptureDevice> devices{{"Desk", "", "u1"}, {"Varnlight Virtual Camera", "", "v"}, {"Side", "", "u2"}};
  auto cams = AddSourceSpecs::cameras(devices, studio);
  ASSERT_EQ(cams.size(), 2u);
  EXPECT_EQ(cams[0].used, 1);
  EXPECT_EQ(cams[0].spec["name"], "Desk 2");
  EXPECT_EQ(cams[0].spec["studioOnly"], true);
  EXPECT_EQ(cams[1].spec["name"], "Side");
}

TEST(AddSource, ShotsAndTestPatternsAreNumbered) {
  Studio studio;
  Source cam = Source::fromJSON({{"id", "c1"}, {"type", "camera"}, {"name", "Desk"}});
  studio.sources = {cam, Source::fromJSON({{"id", "s1"}, {"type", "shot"}, {"of", "other"}}),
                    Source::fromJSON({{"id", "t1"}, {"type", "test"}}), Source::fromJSON({{"id", "t2"}, {"type", "test"}})};
  EXPECT_EQ(AddSourceSpecs::shot(studio, cam)["name"], "Desk · shot 1");
  EXPECT_EQ(AddSourceSpecs::testPattern(studio, 7)["name"], "Test 3");
}

TEST(AddSourcePop, SearchEscapeAndTheAnchor) {
  SharedEngine engine(emptyStudio());
  QWidget window;
  window.resize(900, 700);
  auto* anchor = new QelIconButton("Add source", "plus", 16, {}, 8, {}, &window);
  anchor->setGeometry(700, 20, 120, 28);
  int anchorClicks = 0;
  anchor->action = [&] { ++anchorClicks; };
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  AddSourcePop* pop = AddSourcePop::show(anchor);
  ASSERT_TRUE(pop);
  EXPECT_EQ(AddSourcePop::current(), pop);
  EXPECT_EQ(pop->geometry().right() + 1, 820) << "right edge on the anchor's";
  EXPECT_EQ(pop->geometry().top(), 56) << "8 below the anchor";
  QTest::keyClicks(pop->field, " CAM ");
  EXPECT_EQ(pop->q, "cam");
  EXPECT_EQ(pop->listed(), (std::vector<std::string>{"Camera", "Blackmagic…", "Camera shot"}));
  int all = 0;
  for (auto& [id, n] : pop->catCounts())
    if (id == "all") all = n;
  EXPECT_EQ(all, int(pop->items.size())) << "counts do not follow the search";
  pop->setCat("templates");
  EXPECT_TRUE(pop->listed().empty());
  pop->field->clear();
  QTest::keyClicks(pop->field, "network");
  pop->setCat("all");
  EXPECT_EQ(pop->listed(), std::vector<std::string>{"NDI source"});

  QTest::keyClick(pop->field, Qt::Key_Escape);
  processEvents();
  EXPECT_EQ(AddSourcePop::current(), nullptr);

  // A click on the anchor while the popover is open closes it and does not reach the anchor.
  AddSourcePop::show(anchor);
  ASSERT_TRUE(AddSourcePop::current());
  QTest::mouseClick(anchor, Qt::LeftButton);
  processEvents();
  EXPECT_EQ(AddSourcePop::current(), nullptr);
  EXPECT_EQ(anchorClicks, 0);
}

TEST(AddSourcePop, AnItemClosesThePopoverThenRunsWithTheAnchor) {
  SharedEngine engine(emptyStudio());
  QWidget window;
  window.resize(900, 700);
  auto* anchor = new QelIconButton("Add source", "plus", 16, {}, 8, {}, &window);
  anchor->setGeometry(700, 20, 120, 28);
  window.show();
  QWidget* ranWith = nullptr;
  bool openWhenRun = true;
  AddSource::handlers()["Test pattern"] = [&](QWidget* at) {
    ranWith = at;
    openWhenRun = AddSourcePop::current() != nullptr;
  };
  AddSourcePop* pop = AddSourcePop::show(anchor);
  ASSERT_TRUE(pop);
  QTest::keyClicks(pop->field, "test pattern");
  ASSERT_EQ(pop->listed(), std::vector<std::string>{"Test pattern"});
  PopRow* row = nullptr;
  for (auto* r : pop->findChildren<PopRow*>())
    if (!r->isCat && r->t == "Test pattern") row = r;
  ASSERT_TRUE(row);
  QTest::mousePress(row, Qt::LeftButton);
  QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(ranWith, nullptr) << "a release outside the row runs nothing";
  QTest::mouseClick(row, Qt::LeftButton);
  AddSource::handlers().erase("Test pattern");
  EXPECT_EQ(ranWith, anchor);
  EXPECT_FALSE(openWhenRun) << "closed before the item runs";
}

TEST(AddSourcePop, PlacementRules) {
  // A low anchor in a short window: the card starts 260 above the bottom.
  QRectF f = AddSourcePop::placement({300, 580, 100, 20}, {1000, 700}, 8, 162);
  EXPECT_EQ(f.top(), 440);
  EXPECT_EQ(f.height(), 244);
  // At the left edge of a narrow window: width 376, x 12.
  f = AddSourcePop::placement({0, 10, 40, 20}, {400, 800}, 3, 100);
  EXPECT_EQ(f.width(), 376);
  EXPECT_EQ(f.left(), 12);
}

TEST(AddSource, ScreenOrWindowOpensThePickerAndAddsWhatIsPicked) {
  SharedEngine engine(emptyStudio());
  auto run = [] {
    for (const auto& item : AddSource::items())
      if (item.label == "Screen or window") return item.run(nullptr);
    FAIL() << "no screen item";
  };
  auto& picker = ScreenPicker::shared();
  run();
  ASSERT_TRUE(picker.dialog());
  picker.answer(-1);
  EXPECT_TRUE(engine->studio.sources.empty()) << "a cancelled pick adds nothing";

  run();
  ASSERT_TRUE(picker.dialog());
  picker.answer(0);  // the first display
  ASSERT_EQ(engine->studio.sources.size(), 1u);
  const Source& s = engine->studio.sources.front();
  EXPECT_EQ(s.type, "screen");
  EXPECT_EQ(s.raw.value("systemPicker", false), true);
  EXPECT_EQ(s.raw["screen"]["kind"], "display");
  EXPECT_TRUE(s.raw["screen"].contains("displayId"));
  EXPECT_FALSE(s.name.empty());
}
