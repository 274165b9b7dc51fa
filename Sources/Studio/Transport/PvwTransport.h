#pragma once
// The transport under the preview monitor: play and pause a video that sits in Preview, mark
// its In and Out points (stored on the source, so they hold when it is taken), clear them, and
// scrub on a bar that shows the span and the playhead, with the position in the span and its
// length. Play and scrubbing are refused while the same video is on air.
#include <QPointer>
#include <optional>
#include <string>

#include "Kit/FlatView.h"

class Engine;
class SXButton;
class SXLabel;
class TransportBar;
class VideoSource;
struct Scene;

class PvwTransport : public FlatView {
  Q_OBJECT
 public:
  explicit PvwTransport(Engine* engine, QWidget* parent = nullptr);
  // The transport made last (the "pt" script command drives it).
  static QPointer<PvwTransport>& current();

  Engine* engine;
  std::optional<std::string> sourceId;
  SXButton* play = nullptr;
  SXButton* markIn = nullptr;
  SXButton* markOut = nullptr;
  SXButton* clear = nullptr;
  TransportBar* bar = nullptr;
  SXLabel* time = nullptr;
  struct SeekTo {
    double t, until;
  };
  std::optional<SeekTo> seekTo;

  // Follows the top-most visible video of the scene (a picture before a sound-only file); none
  // hides the transport.
  void load(const std::optional<Scene>& scene);
  void tick();
  void mark(bool in);
  void clearPoints();
  void playPause();
  void scrub(double fraction, bool done);
  bool onAir() const;
  void layoutChildren() override;
  // The self-test hook: "play", "in", "out", "clear", "scrub" (with the fraction); prints a "pt: " line.
  void testPress(const std::string& word, double number);

 private:
  VideoSource* video() const;
};
