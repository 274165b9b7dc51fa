#include "Program/Shell/ToolbarHooks.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Audio/AudioEngine.h"
#include "Engine/Engine.h"
#include "Graphics/Graphics.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Kit/GfxSheet.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Feature/SourceFeature.h"
#include "Studio/Sheets/SlidesSheet.h"
#include "Studio/Toolbar/StudioToolbar.h"
#include "Studio/Toolbar/ToolCatalog.h"
#include "Studio/Toolbar/ToolTile.h"

namespace {
StudioToolbar* first() {
  auto all = StudioToolbar::all();
  return all.empty() ? nullptr : all.front();
}

// The first open sheet: the slides sheet, a modal (its own type name once audio sheets exist),
// any other tool sheet, else none.
std::string openSheet() {
  if (SlidesSheet::isOpen()) return "SlidesSheet";
  if (ModalHost::current() || ModalOverlay::current()) return "ModalHost";
  if (GfxSheet::current()) return "GfxSheet";
  return "none";
}

// Every field reads the running state. "music-playing" needs a music bed and "lyrics-on" the
// lyrics tool: each is left out until its owner exists.
std::string stateLine() {
  const Engine* e = Engine::shared();
  auto slot = [](const char* id) { return Graphics::shared().slotOn(id) ? "on" : "off"; };
  const SourceFeature& feature = SourceFeature::shared();
  std::string line = "program=" + (e ? e->programId : "") + " preview=" + (e ? e->previewId : "") + " slot-main=" + slot("main") +
                     " slot-scripture=" + slot("scripture") + " presenting=" + (feature.onAir() ? feature.kind : "none");
  auto music = AudioEngine::shared().musicBed();
  if (music && music->bed) line += std::string(" music-playing=") + (music->bed->wantPlay() ? "true" : "false");
  return line + " sheet=" + openSheet();
}

std::string menuText(const QString& name) {
  auto menu = ToolCatalog::menu(name);
  if (!menu) return "none";
  if (menu->run) return "runs " + menu->run->first.toStdString();
  QStringList parts;
  for (const auto& item : menu->items) parts << (item.action ? item.title : "[" + item.title + "]");
  return parts.join(" | ").toStdString();
}

// Every "--tile-menu <name> [secs]" of the arguments.
void tileMenus(const std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--tile-menu") continue;
    QString name = QString::fromStdString(args[i + 1]);
    double at = 4;
    if (i + 2 < args.size())
      if (auto d = Num::parseWithin(args[i + 2], 0, 86400)) at = *d;
    Dispatch::after(at, [name] {
      Log::line("tile-menu " + name.toStdString() + ": " + menuText(name));
      auto* bar = first();
      ToolTile* t = bar ? bar->tile(name) : nullptr;
      Log::line("tile-menu " + name.toStdString() + ": wired=" + (t && t->onMenu ? "true" : "false"));
    });
  }
}
}  // namespace

namespace ToolbarHooks {
void install() {
  // Ending a stream is asked first; the safe answer (Cancel) is the default, so Esc or Return
  // never ends it by accident.
  StudioToolbar::askEndStream() = [](std::function<void()> end) {
    auto* box = new QMessageBox(QMessageBox::Warning, "End the stream?", "Your viewers will see the stream end.",
                                QMessageBox::Cancel, first() ? first()->window() : nullptr);
    QPushButton* endButton = box->addButton("End stream", QMessageBox::DestructiveRole);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, endButton, end] {
      if (box->clickedButton() == static_cast<QAbstractButton*>(endButton)) end();
    });
    box->open();
  };
  const auto& args = Args::all();
  if (auto pair = LaunchSwitches::pair(args, "--tile-click")) {
    if (auto at = Num::parseWithin(pair->second, 0, 86400)) {
      QString name = QString::fromStdString(pair->first);
      Dispatch::after(*at, [name] {
        auto* bar = first();
        ToolTile* t = bar ? bar->tile(name) : nullptr;
        if (!t) return;
        Log::line("tile " + name.toStdString() + " before: " + stateLine() + " hidden=" + (t->isHidden() ? "true" : "false"));
        if (t->onClick) t->onClick();
        Dispatch::after(1.2, [name] { Log::line("tile " + name.toStdString() + ": " + stateLine()); });
      });
    }
  }
  tileMenus(args);
  if (auto value = LaunchSwitches::value(args, "--tile-state")) {
    if (auto at = Num::parseWithin(*value, 0, 86400)) {
      Dispatch::after(*at, [] {
        auto* bar = first();
        if (!bar) return;
        for (const auto& tool : ToolCatalog::tools()) {
          ToolTile* t = bar->tile(tool.name);
          if (!t) continue;
          Log::line("tile-state " + tool.name.toStdString() + ": title=" + t->title.toStdString() + " on=" + (t->on ? "true" : "false") +
              " hidden=" + (t->isHidden() ? "true" : "false") + " menu=" + (t->onMenu ? "true" : "false") + " tip=\"" +
              t->toolTip().toStdString() + "\"");
        }
      });
    }
  }
}
}  // namespace ToolbarHooks
