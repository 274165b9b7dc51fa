#pragma once
// One monitor of the Studio view: Preview (left) or Program (right). A strip of chips and small
// buttons over the 16:9 picture (a MonitorView on the engine's preview or program texture), the
// tally ring and snapshot flash over the picture, the on-air ring and glow around it (program),
// and the warning box for sources the last frame had to wait for. It follows the engine, the
// output, the settings and the mixer through their observer lists and re-reads what it shows.
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Engine/Engine.h"
#include "Kit/FlatView.h"

class AirWarn;
class EmptyCard;
class IdleCard;
class InkBar;
class InkButton;
class InkCapture;
class AudioEngine;
class ChipView;
class MonitorView;
class ProgramTimeLeft;
class PvwTransport;
class QVariantAnimation;
class SXButton;
class SnapButton;
class TallyOverlay;

class MonitorPanel : public FlatView {
  Q_OBJECT
 public:
  MonitorPanel(Engine* engine, bool isProgram, QWidget* parent = nullptr);
  ~MonitorPanel() override;

  Engine* engine;
  bool isProgram;
  // The picture: a MonitorView, or a raster MonitorImage on software renderers and platforms
  // without GL widgets.
  QWidget* screen = nullptr;
  ChipView* tagChip = nullptr;
  ChipView* editedChip = nullptr;
  ChipView* onAirChip = nullptr;  // program only
  SXButton* camOff = nullptr;     // program only
  SnapButton* snap = nullptr;     // program only
  SnapButton* pvSound = nullptr;  // preview only
  TallyOverlay* over = nullptr;
  AirWarn* warn = nullptr;
  PvwTransport* transport = nullptr;  // preview only
  EmptyCard* empty = nullptr;         // preview only
  IdleCard* idle = nullptr;           // program only
  ProgramTimeLeft* timeLeft = nullptr;  // program only
  InkCapture* inkCap = nullptr;       // program only, while drawing
  InkButton* inkBtn = nullptr;        // program only
  InkBar* inkBar = nullptr;           // program only, while drawing
  bool screenHover = false;
  long frameN = 0;
  bool airShown = false;
  QString warnText;
  // Called when the footer row appears or disappears.
  std::function<void()> onFootChange;

  // Re-reads engine, output, settings and mixer; updates chips, buttons and the warning box.
  void refresh();
  void updateWarn();
  void layoutChildren() override;
  // Once per engine frame, after the frame is committed.
  void frameSeen();
  // Once per engine frame while shown: the picture takes the engine's newest texture when it
  // holds a picture not shown yet.
  void present();

  // The picture's frame: full width, 28 below the top, 16:9 rounded to the nearest point.
  QRectF pictureFrame() const;
  // The size, in pixels, the picture is drawn at: the GL widget's framebuffer or the raster view's read.
  QSize drawable() const;
  struct Edge {
    QRectF frame;
    QColor color;
    double width = 1;
  };
  // The tally ring's place and look under the panel's appearance.
  Edge tallyEdge() const;

  // The snapshot button: the program picture as a PNG in the recording folder's "Snapshots",
  // written on the "png.write" queue; a toast tells how it went.
  void snapshotProgram();
  // The panel as drawn (chips, picture, drawing controls) into a PNG at `path`; prints
  // "ink snapshot: <path>" once written, "ink snapshot failed: <path>" when it could not be.
  void inkSnapshot(const std::string& path);

  // Whether a scene shows anything: a playlist without layers of its own is judged by its first
  // item's scene; a scene with no visible layer has no picture.
  static bool hasPicture(const Studio& studio, const std::string& sceneId);
  // The waiting sources seen less than 1.5 s before `now`, by name: "Camera: why · Slides: why".
  static QString waitText(const std::map<std::string, Engine::Wait>& waits, double now);
  // The preview sound button: preview sound on or off in the operator's monitor, switching the
  // monitor on for it (and off again afterwards) when it was off.
  static void togglePreviewSound(AudioEngine& audio);
  // Opens the add-source menu under a view (the empty card's button); set by the studio view.
  static std::function<void(QWidget* anchor)>& onAddSource();

 protected:
  void paint(QPainter& p) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setVisibleMarked(QWidget* w, bool visible, bool& changed);
  void testHooks();
  // VL_WARN_PNG in a test run: shows a sample warning and writes the box as a picture.
  bool warnSample();
  void inkChanged();
  void showInkButton();
  std::unique_ptr<QVariantAnimation> pulse_;
  std::function<void()> present_;
  int previewWatch_ = -1;
};
