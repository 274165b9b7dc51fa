#pragma once
// The catalogue of everything the operator can add to a show (categories, items with a label,
// icon, hint and an action given the popover's anchor), the one operation through which every
// new source enters the show, the file and website prompts, and the device sub-menus.
// Main thread; the show changes only through the engine's edit transaction.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

class QWidget;

namespace AddSource {
using Run = std::function<void(QWidget* anchor)>;
struct Item {
  std::string label, icon, hint, cat;
  Run run;
  // An item that works through a part not built yet: what it waits for, empty when it acts.
  std::string waiting = {};
};
struct Cat {
  std::string id, label, icon;
};
const std::vector<Cat>& cats();
// The catalogue in menu order, made anew from the show and settings; empty without an engine.
std::vector<Item> items();
// Actions that replace an item's own (keyed by label), and source editors ("edit:<type>").
std::map<std::string, Run>& handlers();

// Adds a source (and, with `scene`, its solo scene unless one exists) in one edit; returns its
// id, or "" without an engine. An id the studio already has is returned without a second record.
std::string add(json spec, bool scene);
// Asks for video or picture files without blocking and adds them (a folder for several).
void addFiles(const std::string& kind, QWidget* parent = nullptr);
// Asks for a web address without blocking and adds a website source.
void addWebsite(QWidget* parent = nullptr);
// A titled menu of (title, detail, action) entries popped up 4 points below the anchor.
struct Entry {
  std::string title, detail;
  std::function<void()> run;
};
void menu(QWidget* anchor, const std::string& title, const std::vector<Entry>& entries);

void cameraMenu(QWidget* anchor);
void deckLinkMenu(QWidget* anchor);
void slidesMenu(QWidget* anchor);
void ndiMenu(QWidget* anchor);
void shotMenu(QWidget* anchor);
void pickScreen();

// Seams of parts built elsewhere; each does nothing until its owner fills it.
struct Seams {
  std::function<void()> addGuestSlot;
  std::function<void(const std::string& tab)> peopleTab;
  std::function<void()> zoomSheet;
  std::function<void()> slidesSheet;
  std::function<void(const std::string& boardId)> whiteboardSheet;
  std::function<void(std::function<void(const std::string& key)> done)> templateDesigner;
  std::function<void()> newSceneDialog;
  // Names of the capture-card devices, in order, and the driver's version (empty: none).
  std::function<std::vector<std::string>()> deckLinkDevices;
  std::function<std::string()> deckLinkDriver;
};
Seams& seams();
// Remembers the People panel's section and opens the panel.
void openPeople(const std::string& tab);
// The last menu popped (title and entry texts), for the self-checks and tests.
std::vector<std::string>& lastMenu();
}  // namespace AddSource
