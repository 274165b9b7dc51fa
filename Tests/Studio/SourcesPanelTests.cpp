// The sources card in a real window over a real engine: rows and folders from the studio, one
// rebuild per main-queue turn and none under a sheet, the scroll position, the drop zones of a
// row drag, drops onto a scene tile, and folder clicks against double clicks.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include "Kit/ModalOverlay.h"
#include "Kit/SXLabel.h"
#include "SourcesFixture.h"
#include "Studio/Sources/FolderRow.h"
#include "Studio/Sources/SceneDrop.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Support/TestSupport.h"

namespace {
struct Card {
  explicit Card(const json& studio) : engine(studio) {
    host.resize(360, 520);
    panel = new SourcesPanel(&host);
    panel->setGeometry(0, 0, 360, 520);
    host.show();
    panel->load(engine->studio);
    processEvents();
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (auto& v : panel->rows) {
      if (auto* f = qobject_cast<FolderRow*>(v.data())) out.push_back("[" + f->name.toStdString() + " " + std::to_string(f->count) + "]");
      if (auto* r = qobject_cast<SourceRow*>(v.data())) out.push_back((r->inFolder ? "  " : "") + r->sourceId);
    }
    return out;
  }
  SourceRow* row(const std::string& id) const {
    for (auto& v : panel->rows)
      if (auto* r = qobject_cast<SourceRow*>(v.data()); r && r->sourceId == id) return r;
    return nullptr;
  }
  FolderRow* folder() const {
    for (auto& v : panel->rows)
      if (auto* f = qobject_cast<FolderRow*>(v.data())) return f;
    return nullptr;
  }
  // A global point at a share of a row's height.
  QPointF at(QWidget* row, double share) const { return QPointF(row->mapToGlobal(QPoint(row->width() / 2, int(row->height() * share)))); }
  std::vector<std::string> order() const {
    std::vector<std::string> ids;
    for (const auto& s : engine.engine->studio.sources) ids.push_back(s.id + (s.folder.empty() ? "" : "@" + s.folder));
    return ids;
  }
  SharedEngine engine;
  QWidget host;
  SourcesPanel* panel;
};
}  // namespace

TEST(SourcesPanel, ListsFoldersAtTheirFirstMember) {
  SourcesPanel::shut().clear();
  Card card(fiveSources());
  EXPECT_EQ(card.shown(), (std::vector<std::string>{"a", "[Cams 2]", "  b", "  d", "c"}));
  EXPECT_EQ(card.panel->count(), 4);
  EXPECT_TRUE(card.panel->hint->isHidden());
  // Rows sit 54.75 apart, a folder 2 below the row before it; the members carry one guide bar.
  EXPECT_EQ(card.row("a")->geometry().top(), 6);
  EXPECT_EQ(card.folder()->geometry().top(), 63);
  ASSERT_FALSE(card.panel->guides.empty());
  EXPECT_EQ(card.panel->guides[0]->geometry().top(), card.row("b")->geometry().top());
  EXPECT_EQ(card.panel->guides[0]->geometry().bottom(), card.row("d")->geometry().bottom());
  // Closed folders keep their row and hide the members.
  SourcesPanel::shut().insert("Cams");
  card.panel->rebuild();
  EXPECT_EQ(card.shown(), (std::vector<std::string>{"a", "[Cams 2]", "c"}));
  SourcesPanel::shut().clear();
}

TEST(SourcesPanel, EmptyShowsTheHint) {
  Card card(json::parse(R"({"sources":[{"id":"bg:1","type":"image"}],"scenes":[]})"));
  EXPECT_TRUE(card.shown().empty());
  EXPECT_FALSE(card.panel->hint->isHidden());
  EXPECT_GE(card.panel->list->height(), card.panel->scroll->viewport()->height());
}

TEST(SourcesPanel, OneRebuildPerTurnAndNoneUnderASheet) {
  Card card(fiveSources());
  long before = card.panel->rebuilds;
  for (int i = 0; i < 20; ++i) card.engine->edit([&](Studio& s) { s.sources[0].name = "Alpha " + std::to_string(i); });
  processEvents();
  EXPECT_EQ(card.panel->rebuilds, before + 1);
  EXPECT_EQ(card.row("a")->spec.name, "Alpha 19");

  auto* content = new QWidget;
  auto* sheet = ModalOverlay::present(&card.host, content, QSizeF(200, 200));
  ASSERT_TRUE(sheet);
  before = card.panel->rebuilds;
  card.engine->edit([&](Studio& s) { s.sources[0].name = "Under"; });
  processEvents();
  EXPECT_EQ(card.panel->rebuilds, before) << "covered: only marked stale";
  EXPECT_TRUE(card.panel->rebuildStale);
  sheet->release();
  TestSupport::waitUntil([&] { return card.panel->rebuilds == before + 1; });
  EXPECT_EQ(card.row("a")->spec.name, "Under");

  card.panel->hide();
  before = card.panel->rebuilds;
  card.engine->edit([&](Studio& s) { s.sources[0].name = "Hidden"; });
  processEvents();
  EXPECT_EQ(card.panel->rebuilds, before);
  card.panel->show();
  EXPECT_EQ(card.panel->rebuilds, before + 1) << "a hidden card catches up when it shows";
}

TEST(SourcesPanel, RebuildKeepsTheScrollPosition) {
  json studio = fiveSources();
  for (int i = 0; i < 30; ++i) studio["sources"].push_back({{"id", "x" + std::to_string(i)}, {"type", "test"}, {"name", "X"}});
  Card card(studio);
  QScrollBar* bar = card.panel->scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 200);
  bar->setValue(200);
  card.panel->rebuild();
  EXPECT_EQ(bar->value(), 200);
}

TEST(SourcesPanel, DragZones) {
  struct Case {
    const char* name;
    std::string drag, target;
    double share;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"upper 28% of a row in a folder: before it, into the folder", "c", "d", 0.1, {"a", "b@Cams", "c@Cams", "d@Cams", "e", "bg:x"}},
      {"lower 28% of a row outside folders: after it, out of the folder", "b", "c", 0.9, {"a", "c", "b", "d@Cams", "e", "bg:x"}},
      {"middle of a row in a folder: into the folder, order kept", "a", "d", 0.5, {"a@Cams", "b@Cams", "c", "d@Cams", "e", "bg:x"}},
      {"dropped on itself: nothing", "a", "a", 0.5, {"a", "b@Cams", "c", "d@Cams", "e", "bg:x"}},
  };
  for (const auto& c : cases) {
    Card card(fiveSources());
    SourceRow* row = card.row(c.drag);
    QPointF to = card.at(card.row(c.target), c.share);
    card.panel->drag(row, SourceRow::Phase::began, to);
    card.panel->drag(row, SourceRow::Phase::moved, to);
    card.panel->drag(row, SourceRow::Phase::ended, to);
    processEvents();
    EXPECT_EQ(card.order(), c.order) << c.name;
  }
}

TEST(SourcesPanel, DropOnAFolderRowAndOnAPlainRowAsks) {
  Card card(fiveSources());
  QPointF to = card.at(card.folder(), 0.5);
  card.panel->drag(card.row("c"), SourceRow::Phase::began, to);
  card.panel->drag(card.row("c"), SourceRow::Phase::moved, to);
  EXPECT_TRUE(card.folder()->dropInto());
  card.panel->drag(card.row("c"), SourceRow::Phase::ended, to);
  processEvents();
  EXPECT_EQ(card.order(), (std::vector<std::string>{"a", "b@Cams", "c@Cams", "d@Cams", "e", "bg:x"}));

  Card plain(fiveSources());
  to = plain.at(plain.row("c"), 0.5);
  plain.panel->drag(plain.row("a"), SourceRow::Phase::began, to);
  plain.panel->drag(plain.row("a"), SourceRow::Phase::moved, to);
  plain.panel->drag(plain.row("a"), SourceRow::Phase::ended, to);
  QMessageBox* box = nullptr;
  TestSupport::waitUntil([&] { return (box = plain.host.findChild<QMessageBox*>()) != nullptr; }, 2);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), "Create a folder?");
  EXPECT_EQ(box->informativeText(), "Put “Alpha” and “Charlie” together in a folder.");
  box->reject();
  processEvents();
  EXPECT_EQ(plain.order(), (std::vector<std::string>{"a", "b@Cams", "c", "d@Cams", "e", "bg:x"})) << "Cancel changes nothing";
}

TEST(SourcesPanel, DropOutsideTheListGoesToTheSceneTile) {
  Card card(fiveSources());
  std::vector<std::string> seen;
  SceneDrop::drop() = [&](QPointF, const std::string& id) {
    seen.push_back(id);
    return true;
  };
  QPointF outside(card.host.mapToGlobal(QPoint(-50, -50)));
  card.panel->drag(card.row("b"), SourceRow::Phase::began, outside);
  card.panel->drag(card.row("b"), SourceRow::Phase::moved, outside);
  card.panel->drag(card.row("b"), SourceRow::Phase::ended, outside);
  SceneDrop::drop() = nullptr;
  EXPECT_EQ(seen, std::vector<std::string>{"b"});
  EXPECT_EQ(card.order(), (std::vector<std::string>{"a", "b@Cams", "c", "d@Cams", "e", "bg:x"}));
}

TEST(SourcesPanel, RenamingAFolderKeepsItClosed) {
  SourcesPanel::shut() = {"Cams"};
  Card card(fiveSources());
  card.panel->renameFolder("Cams", card.folder());
  auto* field = card.panel->list->findChild<QLineEdit*>("rename");
  ASSERT_TRUE(field);
  field->setText("  Cameras ");
  emit field->editingFinished();
  processEvents();
  EXPECT_EQ(card.order(), (std::vector<std::string>{"a", "b@Cameras", "c", "d@Cameras", "e", "bg:x"}));
  EXPECT_EQ(SourcesPanel::shut(), std::set<std::string>{"Cameras"});
  SourcesPanel::shut().clear();
}

TEST(SourcesPanel, RowDragStartsAfterFivePoints) {
  Card card(fiveSources());
  SourceRow* row = card.row("a");
  std::vector<SourceRow::Phase> phases;
  row->onDrag = [&](SourceRow::Phase p, QPointF) { phases.push_back(p); };
  QPoint start(row->width() / 2, row->height() / 2);
  QTest::mousePress(row, Qt::LeftButton, {}, start);
  QTest::mouseMove(row, start + QPoint(3, 3));
  EXPECT_TRUE(phases.empty()) << "within 5 points";
  QTest::mouseMove(row, start + QPoint(0, 9));
  QTest::mouseRelease(row, Qt::LeftButton, {}, start + QPoint(0, 9));
  EXPECT_EQ(phases, (std::vector<SourceRow::Phase>{SourceRow::Phase::began, SourceRow::Phase::moved, SourceRow::Phase::ended}));
}

TEST(FolderRow, ClickTogglesAfterTheIntervalDoubleClickRenames) {
  int toggles = 0, renames = 0;
  FolderRow row("Cams", 2, true);
  row.resize(300, 32);
  row.show();
  row.onToggle = [&] { ++toggles; };
  row.onRename = [&] { ++renames; };
  QTest::mouseClick(&row, Qt::LeftButton);
  EXPECT_EQ(toggles, 0) << "waits for a second click";
  double wait = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
  TestSupport::waitUntil([&] { return toggles > 0; }, wait + 1);
  EXPECT_EQ(toggles, 1);
  QTest::mouseClick(&row, Qt::LeftButton);
  QTest::mouseDClick(&row, Qt::LeftButton);
  QTest::mouseRelease(&row, Qt::LeftButton);
  TestSupport::waitUntil([] { return false; }, wait + 0.3);
  EXPECT_EQ(renames, 1);
  EXPECT_EQ(toggles, 1) << "a double click never toggles";
}
