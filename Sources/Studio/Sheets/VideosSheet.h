#pragma once
// The "Videos" tool sheet: the show's list of video files ("ui" › "videos") with posters, the
// one chosen and the one on air. A click chooses, a double click plays it full on Program
// (the featured source) from its start; "Add videos…" appends files. Refreshed every 0.25 s
// while open, so the on-air state follows the featured source.
#include <QPointer>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kit/FlatView.h"
#include "Platform/Dispatch/Dispatch.h"

using json = nlohmann::json;

class QelIconButton;
class VideoTransport;
class SheetEmpty;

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

 protected:
  void paint(QPainter& p) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int rowAt(QPointF points) const;
  void reload();
  QelIconButton* addButton_;
  VideoTransport* transport_;
  SheetEmpty* empty_;
  Timer refresh_;
  std::string onAirPath_;
};
