// The getting-started card: which steps count as done, its collapsed, expanded and gone states,
// and where its first step takes the user.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "FreshSettings.h"
#include "Support/TestSupport.h"
#include "Kit/HoverRow.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXButton.h"
#include "Model/AppSettings.h"
#include "Studio/AddSource/AddSourcePop.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Studio/Window/Checklist.h"
#include "Studio/Window/StudioView.h"

TEST(Checklist, StepsAreJudgedFromTheLiveState) {
  auto dest = [](std::string platform, bool key, std::string url, bool enabled = true) {
    Destination d;
    d.platform = std::move(platform);
    d.hasKey = key;
    d.url = std::move(url);
    d.enabled = enabled;
    return d;
  };
  EXPECT_FALSE(Checklist::destinationReady(dest("youtube", false, ""))) << "a platform server without a key";
  EXPECT_TRUE(Checklist::destinationReady(dest("youtube", true, "")));
  EXPECT_TRUE(Checklist::destinationReady(dest("custom", false, "rtmp://example.test/live"))) << "a server of its own, no key";
  EXPECT_FALSE(Checklist::destinationReady(dest("custom", false, "")));
  EXPECT_FALSE(Checklist::destinationReady(dest("custom", true, "rtmp://x", false))) << "switched off";

  using F = Checklist::Facts;
  EXPECT_EQ(Checklist::judge(F{}), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(Checklist::judge(F{.sources = 1}), (std::array<bool, 3>{true, false, false}));
  EXPECT_EQ(Checklist::judge(F{.running = true, .relays = 1}), (std::array<bool, 3>{true, false, false})) << "streaming counts as a source";
  EXPECT_EQ(Checklist::judge(F{.running = true}), (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(Checklist::judge(F{.destinations = {dest("youtube", true, "")}, .wentLive = true}), (std::array<bool, 3>{false, true, true}));
}

TEST(Checklist, CollapsesToItsHeaderAndGoesForGoodWhenClosed) {
  freshSettings();
  AppSettings::shared().remove({"checklist"});
  Checklist::forced() = false;
  auto count = Checklist::sourceCount();
  Checklist::sourceCount() = [] { return 0; };
  StudioView view;
  view.resize(1440, 900);
  view.show();
  QPointer<Checklist> card = view.checklist;
  ASSERT_TRUE(card);
  card->refresh();
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->rows().size(), 3u);
  // "Add a destination" waits for the settings drawer, and acts once the drawer fills its hook.
  HoverRow* dest = card->rows()[1];
  EXPECT_FALSE(dest->isEnabled());
  EXPECT_EQ(dest->toolTip(), "Arrives with the settings drawer");
  int opened = 0;
  Checklist::openDestinations() = [&] { ++opened; };
  EXPECT_TRUE(dest->isEnabled());
  dest->click();
  EXPECT_EQ(opened, 1);
  Checklist::openDestinations() = nullptr;
  EXPECT_EQ(Checklist::chip(card->steps()), "0 of 3");
  EXPECT_EQ(card->bounds().size(), QSizeF(270, 46 * 3 + 48));
  EXPECT_EQ(card->y() + card->height(), view.height() - 16) << "pinned 16 points above the bottom";

  card->header->click();
  EXPECT_EQ(AppSettings::shared().value({"checklist", "min"}), true);
  EXPECT_TRUE(card->rows().empty());
  EXPECT_EQ(card->bounds().height(), 40);

  Checklist::sourceCount() = [] { return 2; };
  card->refresh();
  EXPECT_EQ(Checklist::chip(card->steps()), "1 of 3");

  card->closeBtn->click();
  EXPECT_EQ(AppSettings::shared().value({"checklist", "hidden"}), true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(card) << "gone for good";
  Checklist::sourceCount() = count;
}

TEST(Checklist, ForcedRunsKeepTheirStateInMemory) {
  freshSettings();
  AppSettings::shared().remove({"checklist"});
  Checklist::forced() = true;
  Checklist::forcedFlags() = {{"min", true}};
  StudioView view;
  view.resize(1440, 900);
  view.show();
  view.checklist->refresh();
  EXPECT_TRUE(view.checklist->rows().empty()) << "--checklist min starts collapsed";
  view.checklist->header->click();
  EXPECT_EQ(Checklist::forcedFlags()["min"], false);
  EXPECT_TRUE(AppSettings::shared().value({"checklist"}).is_null()) << "nothing written to the settings";
  Checklist::forced() = false;
}

TEST(Checklist, AddASourceOpensTheCatalogueUnderTheSourcesCard) {
  freshSettings();
  AppSettings::shared().remove({"checklist"});
  Checklist::forced() = true;
  Checklist::forcedFlags() = {{"min", false}};
  auto count = Checklist::sourceCount();
  Checklist::sourceCount() = [] { return 0; };
  StudioView view;
  view.resize(1440, 900);
  view.show();
  view.checklist->refresh();
  ASSERT_FALSE(view.checklist->steps().empty());
  const Checklist::Step& step = view.checklist->steps().front();
  ASSERT_EQ(step.key, "source");
  ASSERT_TRUE(step.run);
  step.run();
  EXPECT_EQ(view.shownPanel, std::optional<std::string>("sources"));
  ASSERT_TRUE(TestSupport::waitUntil([] { return AddSourcePop::current() != nullptr; }, 5)) << "the catalogue opened";
  auto* sources = qobject_cast<SourcesPanel*>(view.panelViews["sources"].data());
  ASSERT_TRUE(sources);
  AddSourcePop* pop = AddSourcePop::current();
  EXPECT_EQ(pop->anchor.data(), static_cast<QWidget*>(sources->add));
  QRect add(sources->add->mapTo(&view, QPoint()), sources->add->size());
  EXPECT_GT(pop->y(), add.bottom()) << "under the add button of the card, once it has slid in";
  EXPECT_LE(pop->geometry().right(), add.right() + 1);
  pop->close();
  Checklist::sourceCount() = count;
  Checklist::forced() = false;
}
