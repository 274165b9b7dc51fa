// The scenes card driven as the operator drives it: which scenes it lists and how many
// placeholders fill the grid, a click to Preview, renaming in place, tile drags (threshold and
// zones) and source drops, and when the tiles are rebuilt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "FreshSettings.h"
#include "Kit/Card.h"
#include "Kit/QelIconButton.h"
#include "Kit/RenameField.h"
#include "Model/AppSettings.h"
#include "Platform/Gpu/GpuContext.h"
#include "Studio/Scenes/EditPencil.h"
#include "Studio/Scenes/SceneTile.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Scenes/ThinLabel.h"

namespace {
json show(const std::string& scenes, const std::string& sources = "[]", const std::string& raw = "") {
  return json::parse(R"({"resolution":"64x36","sources":)" + sources + R"(,"scenes":)" + scenes +
                     R"(,"programId":"a","previewId":"b")" + raw + "}");
}

const char* kSources = R"([{"id":"t1","type":"test","name":"Cam","color":"#ff0000"},{"id":"t2","type":"test","name":"Deck","color":"#00ff00"}])";
const char* kThree = R"([{"id":"a","name":"Alpha"},{"id":"b","name":"Beta"},{"id":"c","name":"Gamma"}])";

struct ScenesCard : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(GpuContext::shared().available());
    freshSettings();
    AppSettings::shared().remove({"ui", "call"});
    EngineLinks::shared() = EngineLinks{};
    // The new-scene dialog is there unless a test takes it away.
    ScenesPanel::newScene() = [this] { ++newScenes; };
  }
  void TearDown() override {
    panel.reset();
    AppSettings::shared().remove({"ui", "call"});
    ScenesPanel::newScene() = nullptr;
    ScenesPanel::openEditor() = nullptr;
    ScenesPanel::openTiming() = nullptr;
    Actions::playPlaylistScene() = nullptr;
  }
  void open(const json& studio) {
    engine = Engine::make(Studio::fromJSON(studio));
    ASSERT_TRUE(engine);
    panel = std::make_unique<ScenesPanel>(engine.get());
    panel->resize(460, 470);
    panel->show();
    QApplication::processEvents();
  }
  std::vector<SceneTile*> sceneTiles() const {
    std::vector<SceneTile*> out;
    for (auto& t : panel->tiles)
      if (t && !t->ghost) out.push_back(t);
    return out;
  }
  int ghosts(bool* allOff = nullptr) const {
    int n = 0;
    bool off = true;
    for (auto& t : panel->tiles)
      if (t && t->ghost) {
        n += 1;
        off = off && t->ghostOff;
      }
    if (allOff) *allOff = off;
    return n;
  }
  SceneTile* tile(const std::string& id) const {
    for (auto& t : panel->tiles)
      if (t && t->sceneId == id) return t;
    return nullptr;
  }
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (auto* t : sceneTiles()) out.push_back(t->sceneId);
    return out;
  }
  // A mouse event at a tile point (tile pixels, fractional), as the window delivers it.
  void mouse(SceneTile* t, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QPointF window = QPointF(t->mapTo(t->window(), QPoint())) + at;
    QMouseEvent ev(type, at, window, t->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(t, &ev);
  }
  void hover(QWidget* w) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w, &enter);
  }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ScenesPanel> panel;
  int newScenes = 0;
};
}  // namespace

TEST_F(ScenesCard, ListsScenesAndFillsPlaceholders) {
  struct Case {
    const char* name;
    std::string scenes, sources;
    std::string callId;
    json linkViews, showCall;
    std::vector<std::string> listed;
    int ghosts;
    bool ghostsOff;
  };
  const std::string withCall = R"([{"id":"a","name":"Alpha"},{"id":"b","name":"Beta"},{"id":"s","name":"Call"}])";
  const Case cases[] = {
      {"empty show: nine disabled placeholders", "[]", "[]", "", nullptr, nullptr, {}, 9, true},
      {"members of a playlist stay inside it",
       R"([{"id":"a","name":"A","parent":"p"},{"id":"b","name":"B"},{"id":"p","name":"P","kind":"playlist","items":[{"sceneId":"a"}]}])",
       kSources, "", nullptr, nullptr, {"b", "p"}, 7, false},
      {"a member of a deleted playlist comes back", R"([{"id":"a","name":"A","parent":"gone"},{"id":"b","name":"B"}])", kSources, "",
       nullptr, nullptr, {"a", "b"}, 7, false},
      {"Streamer scene hidden while off Program", withCall, kSources, "s", nullptr, nullptr, {"a", "b"}, 7, false},
      {"Streamer scene listed when asked", withCall, kSources, "s", nullptr, true, {"a", "b", "s"}, 6, false},
      {"never listed with the views apart", withCall, kSources, "s", false, true, {"a", "b"}, 7, false},
  };
  for (const auto& c : cases) {
    if (!c.callId.empty()) AppSettings::shared().set({"ui", "call"}, json{{"sceneId", c.callId}});
    else AppSettings::shared().remove({"ui", "call"});
    if (c.linkViews.is_null()) AppSettings::shared().remove({"ui", "linkViews"});
    else AppSettings::shared().set({"ui", "linkViews"}, c.linkViews);
    std::string raw = c.showCall.is_null() ? "" : R"(,"showStreamerScene":true)";
    open(show(c.scenes, c.sources, raw));
    EXPECT_EQ(ids(), c.listed) << c.name;
    bool off = false;
    EXPECT_EQ(ghosts(&off), c.ghosts) << c.name;
    EXPECT_EQ(off, c.ghostsOff) << c.name;
    EXPECT_EQ(panel->count->text, QString::number(c.listed.size())) << c.name;
  }
  AppSettings::shared().remove({"ui", "linkViews"});
}

TEST_F(ScenesCard, TenScenesInThreeColumnsLeaveTwoPlaceholders) {
  std::string scenes = "[";
  for (int i = 0; i < 10; ++i) scenes += std::string(i ? "," : "") + R"({"id":"s)" + std::to_string(i) + R"(","name":"S"})";
  open(show(scenes + "]", kSources));
  EXPECT_EQ(ghosts(), 2);
  EXPECT_EQ(sceneTiles()[9]->num->fullText(), "") << "the tenth tile has no number";
  EXPECT_EQ(sceneTiles()[8]->num->fullText(), "9");
}

TEST_F(ScenesCard, ClickPutsTheSceneOnPreviewAndTallyFollows) {
  open(show(kThree, kSources));
  SceneTile* c = tile("c");
  ASSERT_TRUE(c);
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(engine->previewId, "c");
  EXPECT_TRUE(c->tallied);
  EXPECT_FALSE(c->pgm);
  EXPECT_EQ(c->badge->text, "PVW");
  EXPECT_FALSE(tile("b")->tallied);
  EXPECT_EQ(tile("a")->badge->text, "PGM");
}

TEST_F(ScenesCard, RenameInPlace) {
  struct Case {
    const char* name;
    QString typed;
    int key;
    std::string expect;
  };
  const Case cases[] = {
      {"Return commits the trimmed name", "  Intro  ", Qt::Key_Return, "Intro"},
      {"Esc cancels", "Other", Qt::Key_Escape, "Alpha"},
      {"only spaces change nothing", "   ", Qt::Key_Return, "Alpha"},
      {"the same name with spaces changes nothing", " Alpha ", Qt::Key_Return, "Alpha"},
  };
  for (const auto& c : cases) {
    open(show(kThree, kSources));
    long before = panel->reloads;
    tile("a")->beginRename();
    auto fields = panel->grid->findChildren<RenameField*>();
    ASSERT_EQ(fields.size(), 1) << c.name;
    EXPECT_GE(fields[0]->width(), 120) << "at least 120 points wide";
    fields[0]->setText(c.typed);
    QTest::keyClick(fields[0], Qt::Key(c.key));
    QApplication::processEvents();
    EXPECT_EQ(engine->studio.scene("a")->name, c.expect) << c.name;
    EXPECT_EQ(panel->reloads > before, c.expect != "Alpha") << c.name << ": a rename rebuilds, nothing else does";
    EXPECT_TRUE(fields[0]->ended()) << c.name;
  }
}

TEST_F(ScenesCard, DragStartsOnlyPastFivePoints) {
  open(show(kThree, kSources));
  SceneTile* a = tile("a");
  std::vector<std::pair<SceneTile::DragPhase, QPointF>> seen;
  a->onDrag = [&](SceneTile::DragPhase ph, QPointF p) { seen.push_back({ph, p}); };
  mouse(a, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
  mouse(a, QEvent::MouseMove, {25, 20}, Qt::LeftButton);
  EXPECT_TRUE(seen.empty()) << "exactly 5 points is still a click";
  mouse(a, QEvent::MouseMove, {25.01, 20}, Qt::LeftButton);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, SceneTile::DragPhase::began);
  EXPECT_EQ(seen[1].first, SceneTile::DragPhase::moved);
  EXPECT_EQ(seen[0].second, seen[1].second);
  mouse(a, QEvent::MouseButtonRelease, {25.01, 20}, Qt::NoButton);
  EXPECT_EQ(seen.back().first, SceneTile::DragPhase::ended);
}

TEST_F(ScenesCard, DropZonesMergeInTheMiddleAndReorderAtTheSides) {
  struct Case {
    const char* name;
    const char* target;
    double share;  // across the target tile
    std::vector<std::string> order;
    bool playlist;
  };
  const Case cases[] = {
      {"left 28 % goes before", "c", 0.2, {"b", "a", "c"}, false},
      {"right 28 % goes after", "c", 0.8, {"b", "c", "a"}, false},
      {"middle 44 % merges", "b", 0.5, {}, true},
  };
  for (const auto& c : cases) {
    open(show(kThree, kSources));
    panel->autoConfirm = true;
    SceneTile* a = tile("a");
    SceneTile* target = tile(c.target);
    QPointF win = QPointF(target->mapTo(target->window(), QPoint())) + QPointF(target->width() * c.share, 20);
    panel->dragTile(a, SceneTile::DragPhase::began, win);
    panel->dragTile(a, SceneTile::DragPhase::moved, win);
    EXPECT_EQ(target->dropInto(), c.playlist) << c.name;
    EXPECT_EQ(panel->dropBar->isVisibleTo(panel.get()), !c.playlist) << c.name;
    panel->dragTile(a, SceneTile::DragPhase::ended, win);
    QApplication::processEvents();
    if (c.playlist) {
      ASSERT_TRUE(engine->studio.scene("b")->parent) << c.name;
      EXPECT_TRUE(engine->studio.scene(*engine->studio.scene("b")->parent)->isPlaylist()) << c.name;
    } else {
      std::vector<std::string> order;
      for (auto& s : engine->studio.scenes) order.push_back(s.id);
      EXPECT_EQ(order, c.order) << c.name;
    }
    EXPECT_FALSE(panel->dropBar->isVisibleTo(panel.get())) << c.name;
  }
}

TEST_F(ScenesCard, SourceDropNotices) {
  open(show(R"([{"id":"a","name":"Alpha"},{"id":"p","name":"List","kind":"playlist"}])", kSources));
  auto n1 = panel->dropSource("t1", std::string("a"));
  EXPECT_EQ(n1, "Cam is now in Alpha");
  const auto& l1 = engine->studio.scene("a")->layers.back();
  EXPECT_EQ(std::tie(l1.x, l1.y, l1.w, l1.h), std::make_tuple(0.0, 0.0, 1.0, 1.0));
  EXPECT_EQ(panel->dropSource("t2", std::string("a")), "Deck added to Alpha in the corner. Double-click the scene to place it");
  const auto& l2 = engine->studio.scene("a")->layers.back();
  EXPECT_NEAR(l2.x, 0.67, 1e-9);
  EXPECT_NEAR(l2.h, 0.34, 1e-9);
  EXPECT_EQ(panel->dropSource("t1", std::string("a")), "Cam is already in Alpha");
  EXPECT_EQ(panel->dropSource("t1", std::string("p")), std::nullopt) << "a playlist takes no source";
  EXPECT_EQ(panel->dropSource("gone", std::string("a")), std::nullopt);
  size_t before = engine->studio.scenes.size();
  EXPECT_EQ(panel->dropSource("t2", std::nullopt), "New scene with Deck");
  ASSERT_EQ(engine->studio.scenes.size(), before + 1);
  EXPECT_EQ(engine->studio.scenes.back().name, "Deck");
  EXPECT_EQ(engine->previewId, engine->studio.scenes.back().id);
}

TEST_F(ScenesCard, SourceDragHighlightsOneTileAndMissesFolders) {
  open(show(R"([{"id":"a","name":"Alpha"},{"id":"p","name":"List","kind":"playlist"}])", kSources));
  auto a = panel->tileWindowPoint(std::string("a"));
  auto p = panel->tileWindowPoint(std::string("p"));
  auto ghost = panel->tileWindowPoint(std::nullopt);
  ASSERT_TRUE(a && p && ghost);
  EXPECT_TRUE(panel->sourceDrag(*a, "t1"));
  EXPECT_TRUE(tile("a")->srcDrop());
  EXPECT_FALSE(panel->sourceDrag(*p, "t1")) << "a playlist folder is never a target";
  EXPECT_FALSE(tile("a")->srcDrop());
  EXPECT_FALSE(panel->sourceDrop(*p, "t1"));
  EXPECT_TRUE(panel->sourceDrop(*ghost, "t1")) << "a placeholder makes a new scene";
  EXPECT_EQ(engine->studio.scenes.back().name, "Cam");
}

TEST_F(ScenesCard, LayerEditsKeepTheTilesAndRenamesRebuild) {
  open(show(kThree, kSources));
  long before = panel->reloads;
  SceneTile* a = tile("a");
  engine->edit([](Studio& s) { s.scene("a")->layers.push_back(Layer::fromJSON(studioLayerJSON(json{{"src", "t1"}}))); });
  EXPECT_EQ(panel->reloads, before);
  EXPECT_EQ(tile("a"), a);
  engine->edit([](Studio& s) { s.scene("b")->name = "Renamed"; });
  EXPECT_EQ(panel->reloads, before + 1);
  EXPECT_EQ(tile("b")->name->fullText(), "Renamed");
}

TEST_F(ScenesCard, MenusAndPlaylistFolders) {
  AppSettings::shared().set({"ui", "call"}, json{{"sceneId", "s"}});
  open(show(R"([{"id":"a","name":"Alpha","parent":"p"},{"id":"p","name":"List","kind":"playlist","items":[{"sceneId":"a","secs":75}]},{"id":"s","name":"Call"}])",
            kSources, R"(,"showStreamerScene":true)"));
  EXPECT_EQ(panel->menuTitles(*engine->studio.scene("s")).back(), "Hide");
  EXPECT_EQ(panel->menuTitles(*engine->studio.scene("p")),
            (std::vector<std::string>{"List", "Rename", "Open", "Timing…", "Dissolve (scenes back in the grid)", "Delete"}));
  EXPECT_EQ(panel->menuTitles(*engine->studio.scene("a")),
            (std::vector<std::string>{"Alpha", "Rename", "Move out of the playlist", "Edit layers…", "Duplicate", "Delete"}));
  QTest::mouseClick(tile("p"), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(panel->openFolder, "p");
  EXPECT_EQ(ids(), (std::vector<std::string>{"a"}));
  EXPECT_EQ(panel->title->fullText(), "List");
  EXPECT_EQ(panel->total->text, "1:15");
  EXPECT_FALSE(panel->back->isHidden());
  QString asked;
  ScenesPanel::confirm() = [&](const QString&, const QString& info, const QString&, std::function<void(bool)> answer) {
    asked = info;
    answer(false);
  };
  panel->closePlaylist("p");
  ScenesPanel::confirm() = nullptr;
  EXPECT_EQ(asked, "Its scene goes back to the Scenes tab. Nothing is deleted.");
  EXPECT_TRUE(engine->studio.scene("p")) << "Cancel keeps the playlist";
  panel->autoConfirm = true;
  panel->closePlaylist("p");
  EXPECT_FALSE(engine->studio.scene("p"));
  EXPECT_FALSE(panel->openFolder);
  EXPECT_TRUE(engine->studio.scene("a"));
  engine->setPreview("s");
  panel->deleteScene(*engine->studio.scene("s"));
  EXPECT_TRUE(engine->studio.scene("s")) << "the Streamer scene is only hidden";
  EXPECT_EQ(engine->studio.raw.value("showStreamerScene", true), false);
}

TEST_F(ScenesCard, GridStartsUnderTheHeaderAndKeepsClearOfACoveringView) {
  open(show(kThree, kSources));
  double z = panel->zoom();
  EXPECT_NEAR(panel->scroll->y() / z, 44, 1) << "no empty band where the hidden tab strip was";
  int before = ghosts();
  int gridBefore = panel->grid->height();
  // The checklist covers the lowest 150 points of the card: no slot may stay under it.
  panel->setBottomInset(150);
  double gridH = panel->grid->height() / z;
  double lowest = 0;
  for (auto& t : panel->tiles)
    if (t) lowest = std::max(lowest, t->base.bottom());
  EXPECT_LE(lowest, gridH - 150) << "the last row scrolls clear of the covering view";
  EXPECT_LT(ghosts(), before) << "only the rows that fit get placeholders";
  EXPECT_GE(ghosts(), 1) << "the New scene placeholder stays";
  panel->setBottomInset(0);
  EXPECT_EQ(ghosts(), before);
  EXPECT_EQ(panel->grid->height(), gridBefore);
}

TEST_F(ScenesCard, ButtonsWaitForTheDialogsAndPlayerThatAreNotBuiltYet) {
  ScenesPanel::newScene() = nullptr;
  open(show(R"([{"id":"a","name":"Alpha"},{"id":"m","name":"Member","parent":"p"},
                {"id":"p","name":"List","kind":"playlist","items":[{"sceneId":"m","secs":5}]}])",
            kSources));
  // No new-scene dialog: the button and every placeholder say so and make nothing.
  EXPECT_FALSE(panel->newBtn->isEnabled());
  EXPECT_EQ(panel->newBtn->toolTip(), "Arrives with the new-scene dialog");
  bool off = false;
  ghosts(&off);
  EXPECT_TRUE(off);
  SceneTile* first = nullptr;
  for (auto& t : panel->tiles)
    if (t && t->ghost && t->ghostFirst) first = t;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->toolTip(), "Arrives with the new-scene dialog");
  EXPECT_FALSE(first->isEnabled());

  ScenesPanel::newScene() = [this] { ++newScenes; };
  EXPECT_TRUE(panel->newBtn->isEnabled()) << "the dialog's start-up slot enables it at once";
  EXPECT_EQ(panel->newBtn->toolTip(), "Create a scene");
  ghosts(&off);
  EXPECT_FALSE(off);
  panel->newBtn->click();
  EXPECT_EQ(newScenes, 1);

  // The pencil is left out until the scene editor lands, then opens the hovered scene.
  std::vector<std::string> edited;
  SceneTile* a = tile("a");
  hover(a);
  EXPECT_TRUE(a->editBtn->isHidden());
  ScenesPanel::openEditor() = [&](const std::string& id) { edited.push_back(id); };
  hover(a);
  EXPECT_FALSE(a->editBtn->isHidden());
  a->editBtn->click();
  EXPECT_EQ(edited, std::vector<std::string>{"a"});

  // Inside a playlist: Play all waits for the player, Timing for its dialog.
  QTest::mouseClick(tile("p"), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_EQ(panel->openFolder, "p");
  struct Case {
    QelIconButton* button;
    const char* waiting;
  };
  for (const Case& c : {Case{panel->playBtn, "Arrives with the playlist player"}, Case{panel->timingBtn, "Arrives with playlist timing"}}) {
    EXPECT_FALSE(c.button->isHidden()) << c.waiting;
    EXPECT_FALSE(c.button->isEnabled()) << c.waiting;
    EXPECT_EQ(c.button->toolTip(), c.waiting);
  }
  std::vector<std::string> played;
  Actions::playPlaylistScene() = [&](const std::string& id) { played.push_back("play " + id); };
  ScenesPanel::openTiming() = [&](const std::string& id) { played.push_back("timing " + id); };
  panel->playBtn->click();
  panel->timingBtn->click();
  EXPECT_EQ(played, (std::vector<std::string>{"play p", "timing p"}));
}
