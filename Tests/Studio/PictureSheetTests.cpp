// The picture sheet over a real engine: the camera card (menu, custom size, device plugs), the
// chroma key pointer for the kinds that can be keyed, and "Use on all …".
#include <gtest/gtest.h>

#include "Kit/HelpText.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXTextField.h"
#include "Kit/SelectView.h"
#include "Platform/Capture/CapturePlugs.h"
#include "SourcesFixture.h"
#include "Studio/Sheets/PictureSheet.h"

namespace {
json show() {
  return json::parse(R"({"resolution":"64x36","scenes":[],"sources":[
    {"id":"c1","type":"camera","name":"Cam 1","look":{"e":20}},
    {"id":"c2","type":"camera","name":"Cam 2"},
    {"id":"sh","type":"shot","name":"Close","of":"c1"},
    {"id":"scr","type":"camera","name":"Shared","screenOf":"x"},
    {"id":"g","type":"guest","name":"Guest"},
    {"id":"t","type":"test","name":"Bars"}]})");
}
}  // namespace

TEST(PictureSheet, CardsFollowTheKind) {
  SharedEngine engine(show());
  struct Case {
    const char* id;
    bool camera, key, copy;
  };
  for (auto c : {Case{"c1", true, true, true}, Case{"sh", false, true, true}, Case{"g", false, true, false}, Case{"t", false, false, false}}) {
    PictureSheet sheet(c.id);
    sheet.resize(900, 620);
    EXPECT_EQ(sheet.resMenu != nullptr, c.camera) << c.id;
    EXPECT_EQ(sheet.keyHelp != nullptr, c.key) << c.id;
    EXPECT_EQ(sheet.copyButton != nullptr, c.copy) << c.id << ": a lone guest has no one to copy to";
  }
}

TEST(PictureSheet, ResolutionChoicesAreStoredAndACustomSizeIsChecked) {
  SharedEngine engine(show());
  PictureSheet sheet("c1");
  sheet.resize(900, 620);
  sheet.QWidget::show();
  ASSERT_TRUE(sheet.resMenu);
  EXPECT_EQ(sheet.resMenu->value, "auto");
  sheet.pickRes("720p");
  EXPECT_EQ(engine->studio.source("c1")->raw["res"], "720p");
  EXPECT_EQ(sheet.resMenu->value, "720p") << "rebuilt with the new choice";
  sheet.pickRes("auto");
  EXPECT_FALSE(engine->studio.source("c1")->raw.contains("res"));
  EXPECT_FALSE(sheet.customW);
  sheet.pickRes("custom");
  ASSERT_TRUE(sheet.customW && sheet.customH);
  EXPECT_EQ(sheet.customW->text(), "1920");
  sheet.customW->setText("20");
  sheet.setCustom();
  EXPECT_FALSE(engine->studio.source("c1")->raw.contains("res")) << "below 32 is refused";
  sheet.customW->setText("1 001 px");
  sheet.customH->setText("500");
  sheet.setCustom();
  EXPECT_EQ(engine->studio.source("c1")->raw["res"], json({{"w", 1000}, {"h", 500}})) << "digits only, rounded down to even";
  // No camera is plugged into this machine: the note says so and every size is greyed.
  ASSERT_TRUE(sheet.resNote);
  EXPECT_TRUE(sheet.resNote->text().startsWith("The camera is not connected"));
  EXPECT_TRUE(sheet.resMenu->disabled.count("1080p"));
  // A plug event finds the device again and rebuilds the card.
  auto* before = sheet.resMenu;
  CapturePlugs::announce(CapturePlugs::Change::added);
  EXPECT_NE(sheet.resMenu, before);
}

TEST(PictureSheet, UseOnAllCamerasCopiesTheLookAsTheirOwn) {
  SharedEngine engine(show());
  PictureSheet sheet("c1");
  EXPECT_EQ(sheet.copyTargets, (std::vector<std::string>{"c2", "sh"})) << "never the shared screen";
  sheet.copyButton->click();
  for (const char* id : {"c2", "sh"}) {
    EXPECT_EQ(engine->studio.source(id)->look, json({{"e", 20}})) << id;
    EXPECT_EQ(engine->studio.source(id)->raw["lookOwn"], true) << id;
  }
  EXPECT_EQ(engine->studio.source("scr")->look, json::object());
}
