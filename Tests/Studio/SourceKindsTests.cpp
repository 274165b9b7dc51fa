// What a source row says: the listing rule, the kind texts, the time code and how a live
// source's frames and status become the status line.
#include <gtest/gtest.h>

#include "Studio/Sources/ListedSources.h"
#include "Studio/Sources/SourceKinds.h"

namespace {
Source src(const std::string& id, const std::string& type, json raw = json::object()) {
  json d = raw;
  d["id"] = id;
  d["type"] = type;
  return Source::fromJSON(d);
}
}  // namespace

TEST(ListedSources, RuleTable) {
  Studio studio;
  studio.sources = {src("bg:1", "image"),
                    src("g1", "guest"),
                    src("g2", "guest", {{"screenOf", "g1"}}),
                    src("s1", "camera", {{"owner", "streamer"}}),
                    src("s2", "camera", {{"studioOnly", true}}),
                    src("s3", "camera")};
  struct Case {
    const char* name;
    json ui;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"linkViews absent", json::object(), {"g2", "s1", "s2", "s3"}},
      {"linked", {{"linkViews", true}}, {"g2", "s1", "s2", "s3"}},
      {"Focus hides the Streamer's own", {{"linkViews", false}}, {"g2", "s2", "s3"}},
      {"unreadable value counts as linked", {{"linkViews", "no"}}, {"g2", "s1", "s2", "s3"}},
      {"unreadable ui counts as linked", json::array(), {"g2", "s1", "s2", "s3"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> ids;
    for (const auto& s : ListedSources::of(studio, c.ui)) ids.push_back(s.id);
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(ListedSources::count(studio, c.ui), int(c.ids.size())) << c.name;
  }
  Studio hidden;
  hidden.sources = {src("bg:1", "image"), src("g1", "guest")};
  EXPECT_EQ(ListedSources::count(hidden, json::object()), 0);
}

TEST(SourceKinds, TimeCodes) {
  const std::pair<double, const char*> cases[] = {{-3, "0:00"}, {59.9, "0:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {NAN, "0:00"}};
  for (auto [secs, text] : cases) EXPECT_EQ(SourceKinds::fmt(secs), text) << secs;
}

TEST(SourceKinds, KindTexts) {
  struct Case {
    Source s;
    std::string text, icon;
  };
  const Case cases[] = {
      {src("1", "video", {{"path", "/m/SONG.MP3"}}), "Audio", "film"},
      {src("2", "video", {{"path", "/m/clip.mp4"}}), "Video", "film"},
      {src("3", "camera", {{"screenOf", "x"}}), "Guest screen share", "screen"},
      {src("4", "bminput"), "Blackmagic input", "cast"},
      {src("5", "lower third"), "Lower Third", "camera"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SourceKinds::typeLabel(c.s).text, c.text) << c.s.id;
    EXPECT_EQ(SourceKinds::kindIcon(c.s), c.icon) << c.s.id;
  }
}

TEST(SourceKinds, StatusAndTone) {
  using T = SourceKinds::Tone;
  struct Case {
    const char* name;
    Source s;
    SourceKinds::Seen seen;
    int64_t last;
    SourceKinds::Status want;
  };
  const Case cases[] = {
      {"missing video", src("v", "video", {{"path", "/x.mp4"}}), {.fileMissing = true}, -1, {"Video file not found", T::error}},
      {"missing audio", src("v", "video", {{"path", "/x.wav"}}), {.fileMissing = true}, -1, {"Audio file not found", T::error}},
      {"video once on take", src("v", "video", {{"path", "/x.mp4"}, {"mode", "take"}}), {}, -1, {"Video · Once on take", T::normal}},
      {"missing image", src("i", "image"), {.fileMissing = true}, -1, {"Image not found", T::error}},
      {"shot without camera", src("s", "shot"), {}, -1, {"Its camera was removed", T::error}},
      {"not opened", src("n", "ndi"), {}, -1, {"NDI", T::normal}},
      {"connecting", src("n", "ndi"), {.hasPicture = true, .live = true, .status = "Connecting…"}, -1, {"Connecting…", T::busy}},
      {"not found", src("c", "camera"), {.hasPicture = true, .live = true, .status = "Camera not found"}, -1, {"Camera not found", T::error}},
      {"frames with a size", src("c", "camera"), {.hasPicture = true, .live = true, .frames = 5, .status = "1920×1080"}, 2, {"Camera", T::normal}},
      {"frames stalled", src("c", "camera"), {.hasPicture = true, .live = true, .frames = 5, .status = "1920×1080"}, 5, {"1920×1080", T::error}},
      {"slides may stall", src("s", "slides"), {.hasPicture = true, .live = true, .frames = 5}, 5, {"Slides", T::normal}},
      {"nothing yet", src("c", "camera"), {.hasPicture = true, .live = true}, -1, {"Starting…", T::busy}},
  };
  for (const auto& c : cases) {
    int64_t last = c.last;
    EXPECT_EQ(SourceKinds::status(c.s, c.seen, last), c.want) << c.name;
  }
}
