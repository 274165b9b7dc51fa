#pragma once
// Drawing on the program picture: pen, highlighter, eraser and laser. A stroke lands on what
// lies under the pointer in the program scene: the current page of a whiteboard shown there,
// the slide a deck shows there (each slide has its own ink), or else the live picture, whose
// strokes live only in memory and are painted over the program by the ink overlay. One shared
// instance; main thread only. Every finished gesture is one step of the shared ink history.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Studio/Ink/InkStroke.h"

using json = nlohmann::json;

class Engine;
class InkOverlay;

class MonitorInk : public QObject {
  Q_OBJECT
 public:
  static MonitorInk& shared();
  MonitorInk();
  ~MonitorInk() override;

  struct Target {
    enum class Kind { live, board, slide } kind = Kind::live;
    std::string board;  // board id
    std::string deck;
    int idx = 0;
    std::string text() const;  // live, board("wb1"), slide(deck:"d", idx:2)
  };
  struct Hit {
    Target target;
    std::function<QPointF(QPointF)> map = [](QPointF p) { return p; };
    double scale = 1;
  };

  bool on = false;
  std::vector<std::function<void()>> onChange;
  double fadeMs = 0;
  std::vector<InkStrokePtr> live;
  std::vector<LaserPoint> laser;
  bool dirty = true;

  // Keeps the engine, follows the ink preferences, puts the overlay first among the program
  // overlays and runs --ink-test. A second call does nothing.
  void install(Engine& engine);
  Engine* engine() const;
  void toggle(std::optional<bool> want = std::nullopt);
  void begin(QPointF at);
  void move(QPointF at);
  void end();
  void clear();
  // Ends the gesture and takes back the newest step of the ink history.
  void undo();
  bool laserHeld() const { return drawing_ && drawing_->laser; }

  Hit targetAt(QPointF at) const;
  std::vector<Target> targetsOnAir() const;
  // The page's strokes (board: the draft or stored record; slide: the slide's ink).
  json pageStrokes(const Target& t, int page) const;
  // Applies `edit` to the page's stroke list and stores it.
  void setStrokes(const Target& t, int page, const std::function<void(json&)>& edit);
  static std::vector<double> pts(const json& stroke);
  // Now in milliseconds on the monotonic clock (strokes' end times, laser points).
  static double nowMs();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Drawing {
    std::optional<Hit> hit;
    bool laser = false, erase = false;
    double r = 0;
    InkStrokePtr live;
    std::optional<json> stroke;
    int page = 0;
    std::vector<std::pair<size_t, InkStrokePtr>> removedLive;
    std::vector<std::pair<size_t, json>> removed;
  };
  void readPrefs();
  void changed();
  void eraseAt(QPointF m);
  void addPoint(QPointF m);
  void endStroke(Drawing& d);
  void runTestHooks();
  std::weak_ptr<Engine*> engine_;
  bool installed_ = false;
  std::string prefSig_;
  std::optional<Drawing> drawing_;
  double lastWrite_ = 0;
  std::unique_ptr<InkOverlay> overlay_;
};
