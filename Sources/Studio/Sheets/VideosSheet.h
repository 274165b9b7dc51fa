#pragma once
// The "Videos" tool sheet: the show's list of video files ("ui" › "videos") with posters on the
// right, and on the left the chosen file in a private preview player, or, when the chosen file
// is the one on air, the live Program picture with the on-air transport. A click chooses, a
// double click plays it full on Program (the featured source) from its start; "Add videos…"
// appends files. Refreshed every 0.25 s while open, so the on-air state follows the feature.
#include <QPointer>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kit/FlatView.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Sheets/VideoPreview.h"

using json = nlohmann::json;

class GfxLive;
class QelIconButton;
class SXLabel;
class SheetEmpty;
class SheetToggle;
class StatusChip;
class ShButton;
class VideoTransport;

class VideosSheet : public FlatView {
  Q_OBJECT
 public:
  // Opens the sheet over the main window (or brings the open one back).
  static VideosSheet* open();
  static VideosSheet* current();
  // The chosen entry, for the "video" action.
  static int& sel();

  explicit VideosSheet(QWidget* parent = nullptr);
  void layoutChildren() override;
  std::vector<json> entries;
  // Appends files to the saved list (duplicates by path are skipped).
  static void addPaths(const std::vector<std::string>& paths);
  // Plays the chosen entry on air from `seconds` (the preview's "Play on air").
  void playFrom(double seconds);
  VideoPreview* preview() const { return preview_; }
  // The "Behaviour" switches: "ui" › "videoMode" becomes "loop" or "hold" (on) or "back" (off),
  // and a video on air follows at once ("loop" or "take").
  static void setLoop(bool on);
  // The header chip: "3 videos", or "On air: <name>" in red.
  static std::pair<QString, QString> statusOf(int count, const std::optional<std::string>& onAirName);
  static void setHold(bool on);
  SheetToggle* loop = nullptr;
  SheetToggle* hold = nullptr;
  ShButton* stop = nullptr;
  bool showsOnAir() const;

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int rowAt(QPointF points) const;
  void reload();
  // Shows the preview of the chosen entry, the on-air block or the empty card.
  void syncPicture();
  QRectF listArea() const;
  // Where the rows end: above the switches.
  double rowsBottom() const;
  QelIconButton* addButton_;
  QPointer<VideoPreview> preview_;
  GfxLive* live_;
  SXLabel* liveName_;
  StatusChip* status_;
  VideoTransport* transport_;
  SheetEmpty* empty_;
  Timer refresh_;
  std::string onAirPath_;
};
