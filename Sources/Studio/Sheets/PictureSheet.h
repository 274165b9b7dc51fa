#pragma once
// The picture sheet of one source: for a camera its capture resolution, for a source that can be
// keyed a pointer to chroma keying, for a shared screen its content and sound, and for every source its look (exposure, brightness,
// contrast, white balance, tint, saturation, sharpness) on sliders beside a live thumbnail.
// Look edits are staged: they go into the studio's record (what Preview shows) and reach Program
// on the next take or with "Send live now". A camera's sheet follows its device being plugged
// in and out. It closes by itself when its source is removed.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Hook.h"
#include "Kit/FlatView.h"
#include "Platform/Capture/CaptureApi.h"
#include "Platform/Dispatch/Dispatch.h"

using json = nlohmann::json;

class HelpText;
class QScrollArea;
class QelIconButton;
class SliderRow;
class SXLabel;
class SXPopup;
class SXTextField;
class SheetToggle;

class PictureSheet : public FlatView {
  Q_OBJECT
 public:
  // Opens the sheet of a source over the main window; none when there is no such source.
  static PictureSheet* show(const std::string& sourceId);
  static PictureSheet* current();
  // What "Open video filters" does after the sheet closes (the scene editor fills it).
  // The scene editor's video filters; "Open video filters" waits for it.
  static Hook<void()>& openFilters();

  PictureSheet(std::string sourceId, QWidget* parent = nullptr);
  ~PictureSheet() override;
  const std::string id;
  void layoutChildren() override;
  // Reads the device and the studio again into the cards, the sliders and the staged strip.
  void rebuild();
  // Finds the camera's device and the formats it offers (none when it is not connected).
  void findDevice();
  // Stores a resolution choice ("auto", "keep", a size id or {"w", "h"}) and rebuilds.
  void setRes(const json& value);
  // The resolution menu's pick: "custom" opens the custom size row, anything else is stored.
  void pickRes(const QString& id);
  // The custom size row's "Set": the digits of both fields as a custom size.
  void setCustom();
  // "Use on all …": the look to every target.
  void copyLook();

  std::vector<SliderRow*> sliders;
  FlatView* staged = nullptr;
  SXPopup* resMenu = nullptr;
  SXTextField* customW = nullptr;
  SXTextField* customH = nullptr;
  HelpText* resNote = nullptr;
  HelpText* keyHelp = nullptr;
  QelIconButton* copyButton = nullptr;
  // A screen source's card: choose the content again, "Share sound".
  QelIconButton* choose = nullptr;
  SheetToggle* shareSound = nullptr;
  std::vector<std::string> copyTargets;
  bool customOpen = false;
  std::optional<std::vector<vl_capture_format>> formats;  // none: not a camera, or not connected

 protected:
  void paint(QPainter& p) override;

 private:
  void close();
  void unwatch();
  void layoutSide();
  void refreshNote();
  void clearCards();
  QWidget* thumb_;
  SXLabel* stagedText_;
  QelIconButton* sendLive_;
  QelIconButton* reset_;
  QelIconButton* done_;
  QScrollArea* scroll_;
  KitView* side_;
  std::vector<SXLabel*> cardTitles_;
  // The camera and chroma key cards' views, made again by each rebuild.
  std::vector<QWidget*> cards_;
  SXLabel* resLabel_ = nullptr;
  SXLabel* times_ = nullptr;
  QelIconButton* set_ = nullptr;
  QelIconButton* filters_ = nullptr;
  std::vector<int> devWatch_;
  int ticks_ = 0;
  Timer timer_;
};
