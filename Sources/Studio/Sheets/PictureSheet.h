#pragma once
// The picture sheet of one source: its look (exposure, brightness, contrast, white balance,
// tint, saturation, sharpness) on sliders beside a live thumbnail. Edits are staged: they go
// into the studio's record (what Preview shows) and reach Program on the next take or with
// "Send live now". It closes by itself when its source is removed.
#include <QPointer>
#include <string>

#include "Kit/FlatView.h"
#include "Platform/Dispatch/Dispatch.h"

class QelIconButton;
class SliderRow;
class SXLabel;

class PictureSheet : public FlatView {
  Q_OBJECT
 public:
  // Opens the sheet of a source over the main window; none when there is no such source.
  static PictureSheet* show(const std::string& sourceId);
  static PictureSheet* current();

  PictureSheet(std::string sourceId, QWidget* parent = nullptr);
  const std::string id;
  void layoutChildren() override;
  // Re-reads the look into the sliders and the staged strip.
  void rebuild();
  std::vector<SliderRow*> sliders;
  FlatView* staged = nullptr;

 protected:
  void paint(QPainter& p) override;

 private:
  void close();
  QWidget* thumb_;
  SXLabel* stagedText_;
  QelIconButton* sendLive_;
  QelIconButton* reset_;
  QelIconButton* done_;
  Timer timer_;
};
