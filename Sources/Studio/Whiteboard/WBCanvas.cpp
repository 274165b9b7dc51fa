#include "Studio/Whiteboard/WBCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "Engine/Sources/BoardDrawing.h"
#include "Engine/Sources/BoardPen.h"
#include "Engine/Sources/Ink.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"

WBCanvas::WBCanvas(QWidget* parent) : KitView(parent) { setCursor(Qt::CrossCursor); }
WBCanvas::~WBCanvas() = default;

void WBCanvas::paint(QPainter& p) {
  auto record = Whiteboards::current(board);
  if (!record) return;
  p.setRenderHint(QPainter::Antialiasing);
  double W = bounds().width(), H = bounds().height();
  BoardDrawing::background(p, Dictionary::str(*record, "bg", "white"), W, H);
  json pages = Whiteboards::pages(*record);
  int page = Whiteboards::pageIndex(*record);
  if (page >= 0 && size_t(page) < pages.size())
    for (const json& s : pages[size_t(page)]) BoardDrawing::stroke(p, s, W, H);
  auto live = Whiteboards::liveStrokes().find(board);
  if (live != Whiteboards::liveStrokes().end()) BoardDrawing::stroke(p, live->second, W, H);
}

QPointF WBCanvas::share(QMouseEvent* event) const {
  QPointF at = toPoints(event->position());
  return {at.x() / std::max(bounds().width(), 1.0), at.y() / std::max(bounds().height(), 1.0)};
}

void WBCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The laser exists only on the picture: here it draws as a pen.
  if (Dictionary::str(Ink::prefs(), "tool") == "laser") Ink::setPref({{"tool", "pen"}});
  pen_ = std::make_unique<BoardPen>(board);
  QPointF at = share(event);
  pen_->begin(at.x(), at.y());
  update();
}

void WBCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!pen_) return;
  QPointF at = share(event);
  pen_->move(at.x(), at.y());
  update();
}

void WBCanvas::mouseReleaseEvent(QMouseEvent*) {
  if (!pen_) return;
  auto pen = std::move(pen_);
  pen->end();
  update();
  if (onChange) onChange();
}
