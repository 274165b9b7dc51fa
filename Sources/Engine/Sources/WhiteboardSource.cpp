#include "Engine/Sources/WhiteboardSource.h"

#include "Engine/Sources/BoardDrawing.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"

WhiteboardSource::WhiteboardSource(Source spec) : PaintedSource(std::move(spec), 1920, 1080, "whiteboard") {
  Whiteboards::listeners()[this] = [this] { refresh(); };
  refresh();
}

WhiteboardSource::~WhiteboardSource() {
  Whiteboards::listeners().erase(this);
  finishPainting();
}

void WhiteboardSource::refresh() {
  std::optional<json> b = Whiteboards::current(Dictionary::str(spec.raw, "board"));
  json board = b ? *b : Whiteboards::ensure();
  std::optional<json> stroke;
  auto it = Whiteboards::liveStrokes().find(Dictionary::str(board, "id"));
  if (it != Whiteboards::liveStrokes().end()) stroke = it->second;
  bool wasQueued;
  {
    std::lock_guard g(lock_);
    next_ = Next{std::move(board), std::move(stroke)};
    wasQueued = queued_;
    queued_ = true;
  }
  setStatus("");
  if (wasQueued) return;
  paintQueue().async([this] {
    std::optional<Next> n;
    {
      std::lock_guard g(lock_);
      n = std::move(next_);
      next_.reset();
      queued_ = false;
    }
    if (!n) return;
    cur_ = std::move(n->board);
    curStroke_ = std::move(n->stroke);
    render();
    paints_++;
  });
}

void WhiteboardSource::paint(QPainter& p, double W, double H) {
  BoardDrawing::background(p, Dictionary::str(cur_, "bg", "white"), W, H);
  json pages = Whiteboards::pages(cur_);
  for (const json& s : pages[Whiteboards::pageIndex(cur_)]) BoardDrawing::stroke(p, s, W, H);
  if (curStroke_) BoardDrawing::stroke(p, *curStroke_, W, H);
}
