#pragma once
// The picture of a "slides" source: one page picture of its deck at a time, fitted to a canvas
// of the deck's shape, the page's ink on top, cross-fading to a new page in 0.3 s. Pages are
// read on the paint queue; a load superseded by a newer page ends at once.
#include <QImage>
#include <atomic>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "Engine/Sources/PaintedSource.h"
#include "Platform/Dispatch/Dispatch.h"

class SlidesSource : public PaintedSource, public std::enable_shared_from_this<SlidesSource> {
 public:
  // The engine's factory: a living source of the same id and deck moves to the new page and is
  // kept; otherwise a new source for the canvas width x height.
  static std::shared_ptr<SlidesSource> make(const Source& spec, int width, int height);
  static std::shared_ptr<SlidesSource> of(const std::string& id);
  // Re-reads the ink of every living slide source.
  static void inkChanged();
  // The canvas for a deck aspect (invalid or not positive: the output's own shape).
  static QSize canvas(std::optional<double> aspect, int width, int height);

  SlidesSource(Source spec, int width, int height);
  ~SlidesSource() override;
  int count() const;
  // Main thread: moves to page n (clamped); with `save` the page is kept in the show and deck.
  void go(int64_t n, bool save);
  int64_t want() const { return want_; }
  // Paint queue state, read by tests once the queue is drained.
  int shownIndex() const { return idx_; }

 protected:
  void paint(QPainter& p, double width, double height) override;

 private:
  void load(int64_t n);
  void animate();
  std::string deckId() const;
  QImage img_, prev_;
  double t0_ = 0;
  nlohmann::json ink_ = nlohmann::json::array();
  int idx_ = 0;
  std::atomic<int64_t> want_{-1};
  Timer fade_;
};
