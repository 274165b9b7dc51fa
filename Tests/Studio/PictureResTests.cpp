// The camera card of the picture sheet: the resolution menu's items, which of them a device can
// give, the chosen item, and the note under it.
#include <gtest/gtest.h>

#include "Studio/Sheets/PictureRes.h"

namespace {
vl_capture_format fmt(int w, int h, double fps = 30, int compressed = 0) { return {0x56595559, w, h, fps, compressed}; }

QString titleOf(const PictureRes::Menu& m, const QString& id) {
  for (const auto& [i, t] : m.options)
    if (i == id) return t;
  return "<none>";
}
}  // namespace

TEST(PictureRes, MenuItemsAndSelection) {
  std::vector<vl_capture_format> hd = {fmt(1280, 720), fmt(1920, 1080), fmt(3840, 2160, 30, 1)};
  struct Case {
    const char* name;
    json stored;
    std::optional<std::vector<vl_capture_format>> formats;
    QString selected;
    bool savedHere;
    std::vector<QString> enabled, disabled;
  };
  const Case cases[] = {
      {"missing is automatic; no device greys every size", json(), std::nullopt, "auto", false, {"auto", "keep", "custom"}, {"720p", "1080p", "vga"}},
      {"keep", "keep", hd, "keep", false, {"720p", "1080p", "360p"}, {"uhd"}},
      {"a named size", "1080p", hd, "1080p", false, {"1080p"}, {"uhd"}},
      {"an unknown value is kept and shown", "8k-please", hd, "", true, {}, {""}},
      {"a custom size", json{{"w", 1000}, {"h", 500}}, hd, "custom", false, {"custom"}, {}},
  };
  for (const auto& c : cases) {
    auto m = PictureRes::menu(c.stored, c.formats);
    EXPECT_EQ(m.selected, c.selected) << c.name;
    EXPECT_EQ(titleOf(m, "").startsWith("Saved here: "), c.savedHere) << c.name;
    for (const auto& id : c.enabled) EXPECT_FALSE(m.disabled.count(id)) << c.name << " " << id.toStdString();
    for (const auto& id : c.disabled) EXPECT_TRUE(m.disabled.count(id)) << c.name << " " << id.toStdString();
    EXPECT_EQ(m.options.front().first, "auto") << c.name;
    EXPECT_EQ(m.options.back().first, "custom") << c.name;
  }
  EXPECT_EQ(titleOf(PictureRes::menu("8k-please", hd), "").toStdString(), "Saved here: 8k-please (not known to this version)");
  EXPECT_EQ(titleOf(PictureRes::menu(json{{"w", 1000}, {"h", 500}}, hd), "custom").toStdString(), "Custom… (1000×500)");
  EXPECT_EQ(titleOf(PictureRes::menu(json(), hd), "custom").toStdString(), "Custom…");
  EXPECT_TRUE(PictureRes::customShown(json{{"w", 1000}, {"h", 500}}, false));
  EXPECT_FALSE(PictureRes::customShown("720p", false));
  EXPECT_TRUE(PictureRes::customShown("720p", true));
  EXPECT_EQ(PictureRes::customStart("720p"), std::make_pair(1920, 1080));
}

TEST(PictureRes, NoteRules) {
  std::vector<vl_capture_format> small = {fmt(640, 480), fmt(1280, 720)};
  std::vector<vl_capture_format> raises = {fmt(1280, 720), fmt(1920, 1080)};
  std::vector<vl_capture_format> big = {fmt(1920, 1080), fmt(3840, 2160)};
  struct Case {
    const char* name;
    json stored;
    std::optional<std::vector<vl_capture_format>> formats;
    std::optional<vl_capture_format> own;
    const char* starts;
    PictureRes::Tone tone;
  };
  const Case cases[] = {
      {"not connected", "1080p", std::nullopt, std::nullopt, "The camera is not connected", PictureRes::Tone::muted},
      {"a size the camera lacks", "1080p", small, fmt(1280, 720), "This camera has no format for 1080p", PictureRes::Tone::warn},
      {"a size it has", "720p", small, fmt(1280, 720), "Sizes this camera can't give", PictureRes::Tone::muted},
      {"automatic raises 720p", json(), raises, fmt(1280, 720), "This camera gives 720p or lower, so it opens at 1080p",
       PictureRes::Tone::muted},
      {"automatic keeps more than 720p", json(), big, fmt(1920, 1080), "This camera gives more than 720p", PictureRes::Tone::muted},
      {"automatic without 1080p", "auto", small, fmt(1280, 720), "This camera has no 1080p format", PictureRes::Tone::muted},
      {"keep", "keep", small, fmt(1280, 720), "The camera stays as it is", PictureRes::Tone::muted},
  };
  for (const auto& c : cases) {
    auto note = PictureRes::note(c.stored, c.formats, c.own);
    ASSERT_TRUE(note) << c.name;
    EXPECT_TRUE(note->text.startsWith(c.starts)) << c.name << ": " << note->text.toStdString();
    EXPECT_EQ(note->tone, c.tone) << c.name;
  }
}

TEST(PictureRes, SharedCameraNotesComeFirst) {
  std::vector<vl_capture_format> raises = {fmt(1280, 720), fmt(1920, 1080)};
  PictureRes::Shared busy{true, std::nullopt, "", 0};
  PictureRes::Shared other{false, "Wide", "1080p (1920×1080)", 0};
  PictureRes::Shared self{false, std::nullopt, "", 3};
  const std::tuple<const char*, PictureRes::Shared, std::optional<std::vector<vl_capture_format>>, const char*> cases[] = {
      {"another app holds it", busy, raises, "In use by another app — keeping its format"},
      {"a busy camera that is gone is not connected", busy, std::nullopt, "The camera is not connected: its sizes show when it is."},
      {"another source decides", other, raises, "“Wide” uses this camera too and decides its size: 1080p (1920×1080), the largest asked."},
      {"this one decides", self, raises, "3 sources use this camera: this one decides its size, the largest asked."},
  };
  for (const auto& [name, shared, formats, text] : cases) {
    auto note = PictureRes::note("720p", formats, fmt(1280, 720), shared);
    ASSERT_TRUE(note) << name;
    EXPECT_EQ(note->text.toStdString(), text) << name;
  }
}

TEST(PictureRes, TypedSidesKeepOnlyTheirDigits) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"1920", 1920}, {" 1 280px", 1280}, {"", std::nullopt}, {"abc", std::nullopt}, {"12345678", std::nullopt}, {"٣٢٠", std::nullopt}};
  for (const auto& [typed, want] : cases) EXPECT_EQ(PictureRes::digits(QString::fromUtf8(typed)), want) << typed;
}
