// What the add-source items do when they need input first: file and website prompts, the
// titled device sub-menus under the popover's anchor, and the screen picker. Dialogs and menus
// open without blocking; NDI discovery runs off the main thread.
#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <filesystem>

#include "Engine/Engine.h"
#include "Engine/Sources/SlideDecks.h"
#include "Helpers/StudioId.h"
#include "Kit/PromptText.h"
#include "Kit/Toast.h"
#include "Platform/Ndi/NdiFinder.h"
#include "Platform/Ndi/NdiLib.h"
#include "Studio/AddSource/AddSource.h"
#include "Studio/AddSource/AddSourceSpecs.h"
#include "Studio/Screen/ScreenPicker.h"
#include "Studio/Sources/SourcesPanel.h"

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }

void addPaths(const QStringList& files, const std::string& kind, const std::string& folder) {
  for (const QString& f : files) {
    std::string path = f.toStdString();
    AddSource::add(AddSourceSpecs::file(path, kind, folder), !AddSourceSpecs::audioFile(path));
  }
}
}  // namespace

namespace AddSource {
std::vector<std::string>& lastMenu() {
  static std::vector<std::string> lines;
  return lines;
}

void menu(QWidget* anchor, const std::string& title, const std::vector<Entry>& entries) {
  auto* m = new QMenu(anchor ? anchor->window() : nullptr);
  m->setAttribute(Qt::WA_DeleteOnClose);
  lastMenu() = {title};
  m->addAction(q(title))->setEnabled(false);
  for (const auto& e : entries) {
    std::string text = e.detail.empty() ? e.title : e.title + "  ·  " + e.detail;
    lastMenu().push_back(text);
    auto run = e.run;
    QAction* a = m->addAction(q(text));
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, a, [run] {
      if (run) run();
    });
  }
  QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height() + 4)) : QCursor::pos();
  m->popup(at);
}

void addFiles(const std::string& kind, QWidget* parent) {
  QString filter = kind == "image" ? "Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)"
                                   : "Movies (*.mp4 *.mov *.m4v *.mkv *.webm *.avi *.mpg *.mpeg *.wav *.mp3 *.m4a *.aac *.aif *.aiff *.aifc *.caf *.flac)";
  auto* dialog = new QFileDialog(parent, kind == "image" ? "Add images" : "Add video files", QString(), filter);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [kind, parent](const QStringList& files) {
    if (files.isEmpty()) return;
    if (files.size() == 1) return addPaths(files, kind, "");
    QString preset = kind == "video" ? "Videos" : "Images";
    promptText("Put these " + QString::number(files.size()) + " files in a folder?", "Folder name (leave empty for none)", preset, "OK",
               parent, [files, kind](std::optional<QString> name) { addPaths(files, kind, name ? name->toStdString() : ""); });
  });
  dialog->open();
}

void addWebsite(QWidget* parent) {
  promptText("Add a website", "", "https://", "Save", parent, [](std::optional<QString> text) {
    if (!text || text->trimmed().isEmpty()) return;
    auto site = AddSourceSpecs::website(text->toStdString());
    if (!site.spec) return (void)Toast::show(site.error, Toast::Kind::guess);
    add(*site.spec, true);
  });
}

void cameraMenu(QWidget* anchor) {
  Engine* e = Engine::shared();
  if (!e) return;
  auto cams = AddSourceSpecs::cameras(CaptureDevices::list(), e->studio);
  std::vector<Entry> entries;
  for (const auto& c : cams) {
    json spec = c.spec;
    entries.push_back({c.niceName, c.used ? "Added " + std::to_string(c.used) + "×: add again" : "", [spec] { add(spec, true); }});
  }
  menu(anchor, entries.empty() ? "No cameras found" : "Cameras", entries);
}

void deckLinkMenu(QWidget* anchor) {
  std::vector<std::string> devices = seams().deckLinkDevices ? seams().deckLinkDevices() : std::vector<std::string>{};
  std::vector<Entry> entries;
  for (size_t i = 0; i < devices.size(); ++i) {
    json spec{{"type", "bminput"}, {"name", devices[i]}, {"device", int(i)}, {"connection", ""}};
    entries.push_back({devices[i], "", [spec] { add(spec, true); }});
  }
  std::string driver = seams().deckLinkDriver ? seams().deckLinkDriver() : "";
  std::string title = !entries.empty() ? "Blackmagic inputs" : !driver.empty() ? "No Blackmagic device connected" : "Blackmagic Desktop Video is not installed";
  menu(anchor, title, entries);
}

void slidesMenu(QWidget* anchor) {
  json decks = SlideDecks::decks();
  auto openSheet = [] {
    if (auto& fn = seams().slidesSheet) fn();
  };
  if (!decks.is_array() || decks.empty()) return openSheet();
  std::vector<Entry> entries;
  for (const auto& d : decks) {
    json spec{{"type", "slides"}, {"name", d.value("name", "Slides")}, {"deck", d.value("id", "")}, {"idx", 0}};
    entries.push_back({spec["name"], std::to_string(SlideDecks::count(d)) + " slides", [spec] { add(spec, true); }});
  }
  entries.push_back({"Import a presentation…", "", openSheet});
  menu(anchor, "Slides", entries);
}

void ndiMenu(QWidget* anchor) {
  Engine* e = Engine::shared();
  if (!e) return;
  std::set<std::string> taken;
  for (const auto& s : e->studio.sources) taken.insert(s.raw.value("ndiName", json("")).is_string() ? s.raw.value("ndiName", "") : "");
  QPointer<QWidget> at(anchor);
  bool haveLib = Ndi::lib() != nullptr;
  Ndi::Finder::shared().discoverAsync(2.0, [taken, at, haveLib](std::vector<Ndi::Found> found) {
    std::vector<Entry> entries;
    for (const auto& f : found) {
      if (taken.count(f.name)) continue;
      json spec{{"type", "ndi"}, {"name", f.name}, {"ndiName", f.name}, {"ndiUrl", f.url}};
      entries.push_back({f.name, "", [spec] { add(spec, true); }});
    }
    std::string title = !haveLib ? "NDI unavailable: install NDI Tools" : entries.empty() ? "No NDI sources found on the network" : "NDI sources";
    menu(at, title, haveLib ? entries : std::vector<Entry>{});
  });
}

void shotMenu(QWidget* anchor) {
  Engine* e = Engine::shared();
  if (!e) return;
  std::vector<Entry> entries;
  for (const auto& s : e->studio.sources) {
    if (s.type != "camera") continue;
    std::string id = s.id;
    entries.push_back({s.name, "", [id] {
                         Engine* en = Engine::shared();
                         const Source* cam = en ? en->studio.source(id) : nullptr;
                         if (cam) add(AddSourceSpecs::shot(en->studio, *cam), true);
                       }});
  }
  menu(anchor, entries.empty() ? "Add a camera first" : "Frame part of a camera", entries);
}

void pickScreen() {
  // Cancelling the picker adds nothing.
  ScreenPicker::shared().pick([](std::optional<ScreenPicker::Picked> picked) {
    if (!picked) return;
    add({{"id", studioId()}, {"type", "screen"}, {"name", picked->name}, {"systemPicker", true}, {"screen", picked->memo}}, true);
  });
}
}  // namespace AddSource
