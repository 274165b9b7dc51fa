#pragma once
// The picture of a "whiteboard" source: its board's current page at 1920 x 1080 with the stroke
// being drawn. Any number of refreshes before the paint queue gets to them cost one paint
// with the newest board.
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "Engine/Sources/PaintedSource.h"

class WhiteboardSource : public PaintedSource {
 public:
  explicit WhiteboardSource(Source spec);
  ~WhiteboardSource() override;
  // Main thread: hands the newest board and stroke to the next paint.
  void refresh();
  int64_t paints() const { return paints_; }

 protected:
  void paint(QPainter& p, double width, double height) override;

 private:
  struct Next {
    json board;
    std::optional<json> stroke;
  };
  json cur_;
  std::optional<json> curStroke_;
  std::mutex lock_;
  std::optional<Next> next_;
  bool queued_ = false;
  std::atomic<int64_t> paints_{0};
};
