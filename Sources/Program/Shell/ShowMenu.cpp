// The File menu's show items: open and reload (the delegate's own) and the three save items of
// the show store. Handlers that may ask a question run from a queued call, after the menu closed.
#include <QFileDialog>

#include "App/Actions/Actions.h"
#include "App/MainMenu.h"
#include "Kit/Toast.h"
#include "Model/DataRoot.h"
#include "Model/ShowStore.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"

namespace {
void openShow() {
  auto* dialog = new QFileDialog(AppDelegate::shared().window, "Open Show", QString::fromStdString(ShowStore::showsFolder()),
                                 "Shows (*.json)");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [](const QString& file) {
    Dispatch::main([path = file.toStdString()] {
      if (ShowStore::open(path)) return;
      Log::line("open show: could not open " + path);
      Toast::show("Could not open that show");
    });
  });
  dialog->open();
}
}  // namespace

void AppDelegate::registerShowMenu() {
  MainMenu::fileAdditions().push_back([](std::vector<MenuItem>& items) {
    items.push_back(MenuItem::sep());
    items.push_back(MenuItem{.title = "Save Show", .keys = "Ctrl+S", .command = "show:save"});
    items.push_back(MenuItem{.title = "Save Show As…", .keys = "Ctrl+Shift+S", .command = "show:saveAs"});
    items.push_back(MenuItem{.title = "Save as Template…", .command = "show:saveTemplate"});
  });
  // slot: "show:new" and "show:mine" open the shows window (welcome and show library)
  // slot: "show:save" saves the Streamer's own show while the Streamer view shows (streamer)
  const std::pair<const char*, std::function<void()>> items[] = {
      {"show:open", openShow},
      {"show:reload", [] { ShowStore::reload(); }},
      {"show:save", [] { ShowStore::save(false, "show"); }},
      {"show:saveAs", [] { ShowStore::save(true, "show"); }},
      {"show:saveTemplate", [] { ShowStore::save(false, "template"); }},
  };
  for (const auto& [id, fn] : items) Actions::registerHandler(id, [fn] { Dispatch::main(fn); });
}
