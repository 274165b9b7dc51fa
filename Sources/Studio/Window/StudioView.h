#pragma once
// The main window's content: header, toolbar, monitors with the transition column, the scenes
// card, the docked mixer, the rail with its side panel, and the Streamer view below the header.
// It lays them out on a design canvas of about 1440 × 900 points that scales with the window
// (the page zoom), and keeps the operator's arrangement (side panel, mixer) in the settings.
// Panels that are not in the program yet hold their frames with placeholder cards; the rail and
// the sources card are the real ones.
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kit/FlatView.h"
#include "Studio/Window/StudioKeys.h"
#include "Studio/Window/WindowLayout.h"

using json = nlohmann::json;

class CardFrame;
class Checklist;
class HeaderBar;
class MonitorPanel;
class PlaceholderCard;
class ScenesPanel;
class RailView;
class StudioToolbar;
class ViewGlide;
class MonitorViewSwitch;
class TransitionColumn;

class StudioView : public FlatView {
  Q_OBJECT
 public:
  explicit StudioView(QWidget* parent = nullptr);
  // The one studio view, or null before it is made and after it is gone.
  static StudioView* shared();

  // Fits the design canvas to the view's size (the page zoom).
  void applyZoom();
  double pageZoom() const { return KitView::pageZoom(); }
  void layoutChildren() override;
  // What the layout is given now.
  WindowLayout::Input layoutInput() const;
  // Shows the show's name in the header; none shows the current show's.
  void setShowName(const std::optional<std::string>& name = std::nullopt);

  // The studio keys; whether the key was the view's (else it goes on to the window).
  bool keyDown(const StudioKeys::Input& key);
  // Puts the n-th scene of the grid (from 1) on preview; false when there is none.
  bool previewNumber(int n);
  // Shows "studio" or "streamer": tabs, toolbar, monitors and mixer follow; the view takes the keys.
  void showView(const std::string& name, bool initial = false);
  // Called after the shown view changed.
  std::function<void(const std::string& view)> onViewChange;

  // Opens a side panel (none closes the column) and keeps the choice; an unknown id opens
  // "sources", "last" the panel open last.
  void openPanel(const std::optional<std::string>& id);
  // Shows a panel (or none) without touching the settings; animated, the centre area glides to
  // its new width and a panel opened from closed (or switched to while the column still opens)
  // slides in from 24 points to the right.
  void showPanel(const std::optional<std::string>& id, bool animated = false);
  // The panel shown in the Studio view after the last change, and when the column last opened.
  std::optional<std::string> shownPanel;
  double openedAt = -1;

  // Shows or hides the mixer (the A key, the "mixer" action, the Mixer tile); a mixer hidden from
  // its own window comes back in its window.
  void toggleMixer();
  // Shows the docked mixer exactly when it is wanted, has no window and the Studio view shows.
  void mixerLayoutChanged();
  // Once per engine frame: both monitors take the engine's new pictures while the Studio view
  // shows (both in one turn, so the window composes once).
  void presentMonitors();
  // Seams of the mixer's own window, filled when the mixer panel lands.
  std::function<void()> detachMixer;
  std::function<void()> closeMixerWindow;

  // Re-reads the arrangement kept in the settings (side panel, mixer) with the show's fallbacks.
  void restoreArrangement(const json& settings, const json& showRaw);

  // The current show's name (the show store fills it).
  std::function<std::string()> showName;

  HeaderBar* header = nullptr;
  StudioToolbar* toolbar = nullptr;
  MonitorPanel* pvw = nullptr;
  MonitorPanel* pgm = nullptr;
  TransitionColumn* tcol = nullptr;
  MonitorViewSwitch* viewSwitch = nullptr;  // kept hidden: both monitors always show
  ScenesPanel* scenes = nullptr;
  PlaceholderCard* mixer = nullptr;
  RailView* rail = nullptr;
  PlaceholderCard* streamer = nullptr;
  CardFrame* sceneFrame = nullptr;
  CardFrame* mixerFrame = nullptr;
  CardFrame* gfxFrame = nullptr;
  FlatView* dirtyDot = nullptr;
  QPointer<Checklist> checklist;
  // Tells the scenes card how much of its bottom the checklist covers.
  void coverScenes();

  std::optional<std::string> panel = "sources";
  std::string lastPanel = "sources";
  std::string view = "studio";
  bool mixerShown = true;
  bool mixerWasDetached = false;
  // Seams of the detached windows: set by the scenes and mixer windows when they land.
  bool scenesDetached = false;
  bool mixerDetached = false;
  std::map<std::string, QPointer<QWidget>> panelViews;
  ViewGlide* glide = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* panelView(const std::string& id);
  // In Focus while streaming: asks before a switch that ends the stream.
  void askToSwitch(const std::string& next);
  void switchTo(const std::string& next, bool initial);
  // Where the shown view's program picture is, in this view's pixels; none when it is not shown.
  std::optional<QRect> programPicture() const;
  // The new view's areas rise into place and its program picture grows from the old one's.
  void animateSwitch(const std::optional<QRect>& from);
};
