#include "Program/Shell/ToastHosts.h"

#include <QApplication>

#include "Kit/Toast.h"
#include "Kit/ToastCard.h"
#include "Model/AppSettings.h"
#include "Model/ShowHost.h"

namespace ToastHosts {
void install() {
  auto& notice = AppSettings::noticeHost();
  notice.ready = [] { return Toast::defaultHost() != nullptr; };
  notice.show = [](const std::string& text, const std::string& kind) -> std::string {
    auto* card = Toast::show(text, Toast::kindNamed(kind));
    return card ? card->window()->windowTitle().toStdString() : "";
  };
  ShowStore::host().toast = [](const std::string& text, const std::string& kind) { Toast::show(text, Toast::kindNamed(kind)); };
}
}  // namespace ToastHosts
