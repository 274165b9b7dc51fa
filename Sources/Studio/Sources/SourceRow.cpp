#include "Studio/Sources/SourceRow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <QFontMetricsF>
#include <filesystem>

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Engine/Sources/LiveSource.h"
#include "Engine/Sources/SlidesSource.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelCut.h"
#include "Kit/QelIcon.h"
#include "Kit/QelIconButton.h"
#include "Kit/Tooltips.h"
#include "Studio/Sources/PictureSheetHook.h"
#include "Studio/Sources/RenameField.h"
#include "Studio/Sources/SourceThumb.h"
#include "Studio/Sources/VctlButton.h"

namespace {
const Token& badTone() {
  static const Token t{QColor(255, 59, 79), QColor(255, 59, 79)};
  return t;
}
const Token& hoverFill() {
  static const Token t{QColor(0x21, 0x24, 0x29), QColor(0xE6, 0xE6, 0xEB)};
  return t;
}

QelIconButton* rowButton(const QString& icon, double size, QWidget* parent) {
  auto* b = new QelIconButton("", icon, size, KitFont::system(size), 8, {}, parent);
  b->hoverBg = [] { return Theme::s2().now(); };
  return b;
}

bool fileGone(const Source& s) {
  if (s.type != "video" && s.type != "image") return false;
  std::error_code ec;
  return s.path.empty() || !std::filesystem::exists(s.path, ec);
}
}  // namespace

const std::set<std::string>& SourceRow::lookTypes() {
  static const std::set<std::string> kinds{"camera", "video", "ndi", "screen", "image", "shot", "guest", "bminput"};
  return kinds;
}

SourceRow::SourceRow(const Source& source, bool folder, QWidget* parent)
    : KitView(parent), inFolder(folder), sourceId(source.id), spec(source) {
  thumb = SourceThumb::make(source.id, 6, this);
  kindIcon_ = SourceKinds::kindIcon(source);
  shown = {SourceKinds::typeLabel(source).text, SourceKinds::Tone::normal};
  trash = rowButton("trash", 13, this);
  trash->setToolTip("Remove source");
  QPointer<SourceRow> self(this);
  trash->action = [self] {
    if (self && self->onRemove) self->onRemove();
  };
  if (lookTypes().count(source.type)) {
    pic = rowButton("sliders", 12, this);
    Tooltips::setTip(pic, "Picture", "Exposure, white balance, contrast, colour and sharpness");
    tinted_ = tintFor(source);
    if (tinted_) pic->fg = pic->hoverFg = [] { return Theme::acc().now(); };
    std::string id = source.id;
    pic->action = [id] {
      if (auto& show = PictureSheetHook::show()) show(id);
    };
  }
  makeControls();
  setToolTip("Drag to reorder · right-click for more");
  trash->setOpacity(0);
  if (pic) pic->setOpacity(0);
  checkFile();
  refresh();
}

SourceRow::~SourceRow() {
  SourceRowTicker::shared().remove(this);
  SourceRowTicker::shared().sync();
}

bool SourceRow::tintFor(const Source& source) const {
  json look = source.look;
  if (source.type == "shot" && !(source.raw.value("lookOwn", json()) == json(true))) {
    Engine* e = Engine::shared();
    json of = source.raw.value("of", json());
    const Source* cam = e && of.is_string() ? e->studio.source(of.get<std::string>()) : nullptr;
    if (cam) look = cam->look;
  }
  if (!look.is_object()) return false;
  for (const char* k : {"e", "b", "c", "w", "t", "s", "sh"}) {
    auto it = look.find(k);
    if (it != look.end() && it->is_number() && it->get<double>() != 0) return true;
  }
  return false;
}

void SourceRow::setDropInto(bool on) {
  if (dropInto_ == on) return;
  dropInto_ = on;
  update();
}

void SourceRow::checkFile() {
  if (spec.type != "video" && spec.type != "image") return;
  bool gone = fileGone(spec);
  if (gone == fileMissing) return;
  fileMissing = gone;
  refresh();
}

void SourceRow::refresh() {
  Engine* e = Engine::shared();
  if (!e) return;
  PicturePtr picture = e->picture(sourceId);
  SourceKinds::Seen seen{.fileMissing = fileMissing, .hasPicture = picture != nullptr, .live = picture && picture->live()};
  if (auto* live = dynamic_cast<LiveSource*>(picture.get())) seen.frames = live->framesReceived();
  if (picture) seen.status = picture->status();
  SourceKinds::Status s = SourceKinds::status(spec, seen, lastFrames_);
  std::string code = timeCode;
  if (spec.type == "video") {
    if (auto st = MediaGate::mediaState(*e, sourceId)) code = st->duration > 0 ? "−" + SourceKinds::fmt(st->duration - st->time) : SourceKinds::fmt(st->time);
  } else if (spec.type == "slides") {
    if (auto deck = SlidesSource::of(sourceId))
      code = deck->count() < 1 ? "" : std::to_string(deck->shownIndex() + 1) + " / " + std::to_string(deck->count());
  } else if (spec.type == "screen") {
    code = s.text == SourceKinds::typeLabel(spec).text ? "" : s.text;
  } else if (spec.type == "bminput") {
    code = s.text.substr(0, s.text.find(" · "));
  }
  syncControls();
  // Only a change repaints: a steady row costs nothing per tick.
  if (s == shown && code == timeCode) return;
  shown = s;
  timeCode = code;
  update();
}

double SourceRow::textX() const { return (inFolder ? 8 : 6) + 102; }
double SourceRow::textW() const { return std::max(20.0, (pic ? bounds().width() - 78 : bounds().width() - 42) - textX()); }

QRectF SourceRow::nameFrame() const {
  double H = bounds().height(), N = controlsShown() ? 20 : 15;
  return {textX(), (H - 20 - N) / 2, textW(), 17};
}

bool SourceRow::controlsShown() const { return !vctl.empty(); }

QString SourceRow::shownName() const {
  double w = textW() - 2.5;
  if (w != cutWidth_) {
    cutWidth_ = w;
    cutName_ = qelCut(QString::fromStdString(spec.name), KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.13), w);
  }
  return cutName_;
}

void SourceRow::layoutChildren() {
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  double x0 = inFolder ? 8 : 6;
  place(thumb, {x0 + 16, (H - 42.75) / 2, 76, 42.75});
  place(trash, {W - 32, (H - 26) / 2, 26, 26});
  if (pic) place(pic, {W - 68, (H - 26) / 2, 26, 26});
  double x = textX(), y2 = nameFrame().top() + 20;
  for (auto* b : vctl) {
    place(b, {x, y2, b->width(), 20});
    x += b->width() + 3;
  }
}

void SourceRow::paint(QPainter& p) {
  QRectF b = bounds();
  double H = b.height(), x0 = inFolder ? 8 : 6;
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  if (inFolder) {
    // Only the right-hand corners are round: the folder's guide bar runs along the left edge.
    double r = std::min(8.0, H / 2);
    shape.moveTo(b.left(), b.top());
    shape.lineTo(b.right() - r, b.top());
    shape.quadTo(b.right(), b.top(), b.right(), b.top() + r);
    shape.lineTo(b.right(), b.bottom() - r);
    shape.quadTo(b.right(), b.bottom(), b.right() - r, b.bottom());
    shape.lineTo(b.left(), b.bottom());
    shape.closeSubpath();
  } else {
    shape = roundedPath(b, 7);
  }
  if (hover) p.fillPath(shape, hoverFill().now());
  if (dropInto_) p.strokePath(shape, QPen(Theme::acc().now(), 2));
  if (hover) {
    // The grip: three dots, their lower edges 1.5, 5.25 and 9 points above its bottom.
    QRectF g(x0, (H - 12) / 2, 10, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::faint().now());
    for (double lower : {1.5, 5.25, 9.0}) p.drawEllipse(QRectF(g.center().x() - 1.25, g.bottom() - lower - 2.5, 2.5, 2.5));
  }
  QRectF t(x0 + 16, (H - 42.75) / 2, 76, 42.75);
  p.fillPath(roundedPath(t.adjusted(-1, -1, 1, 1), 7), Theme::edge().now());
  QRectF n = nameFrame();
  QFont nameFont = KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.13);
  p.setFont(nameFont);
  p.setPen(Theme::fg().now());
  p.drawText(n, Qt::AlignLeft | Qt::AlignVCenter, shownName());
  double y2 = n.top() + 20;
  if (controlsShown()) {
    // The time code follows the controls on the second line.
    double xEnd = textX();
    for (auto* b : vctl) xEnd += b->width() + 3;
    p.setFont(KitFont::monoDigits(10, QFont::Medium));
    p.setPen(Theme::faint().now());
    // Up to the remove button: the picture button over it shows only while hovering.
    p.drawText(QRectF(xEnd + 2, y2 + 3, std::max(0.0, bounds().width() - 42 - xEnd - 2), 14), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(timeCode));
    return;
  }
  using T = SourceKinds::Tone;
  QColor dot = shown.tone == T::normal ? Theme::pvw().now() : shown.tone == T::busy ? Theme::amber().now() : badTone().now();
  p.setPen(Qt::NoPen);
  p.setBrush(dot);
  p.drawEllipse(QRectF(textX(), y2 + 4.5, 6, 6));
  QelIcon::draw(p, kindIcon_, QRectF(textX() + 12, y2 + 2, 11, 11), Theme::mut().now());
  QFont kindFont = KitFont::system(11);
  p.setFont(kindFont);
  p.setPen(shown.tone == T::error ? Theme::pgmName().now() : Theme::mut().now());
  QRectF k(textX() + 28, y2, std::max(0.0, textW() - 28), 15);
  QString code = QString::fromStdString(timeCode);
  if (!code.isEmpty()) {
    QFont tcFont = KitFont::monoDigits(10, QFont::Medium);
    double w = std::ceil(QFontMetricsF(tcFont).horizontalAdvance(code));
    k.setRight(std::max(k.left(), k.right() - w - 6));
    p.save();
    p.setFont(tcFont);
    p.setPen(Theme::faint().now());
    p.drawText(QRectF(textX() + textW() - w, y2 + 1, w, 14), Qt::AlignRight | Qt::AlignVCenter, code);
    p.restore();
  }
  p.drawText(k, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(kindFont).elidedText(QString::fromStdString(shown.text), Qt::ElideRight, k.width()));
}

void SourceRow::setHover(bool on) {
  if (hover == on) return;
  hover = on;
  for (KitView* v : {static_cast<KitView*>(trash), static_cast<KitView*>(pic)})
    if (v) v->setOpacity(on ? 1 : 0);
  update();
}

void SourceRow::enterEvent(QEnterEvent*) { setHover(true); }
void SourceRow::leaveEvent(QEvent*) { setHover(false); }

void SourceRow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return KitView::mousePressEvent(event);
  downAt_ = event->globalPosition();
  dragging_ = false;
}

void SourceRow::mouseMoveEvent(QMouseEvent* event) {
  if (!downAt_) return;
  QPointF at = event->globalPosition();
  // Five points of slack before a press becomes a drag, measured in screen points.
  if (!dragging_ && std::hypot(at.x() - downAt_->x(), at.y() - downAt_->y()) > 5) {
    dragging_ = true;
    if (onDrag) onDrag(Phase::began, at);
  }
  if (dragging_ && onDrag) onDrag(Phase::moved, at);
}

void SourceRow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bool second = second_;
  second_ = false;
  if (dragging_) {
    dragging_ = false;
    downAt_.reset();
    if (onDrag) onDrag(Phase::ended, event->globalPosition());
    return;
  }
  downAt_.reset();
  if (!second) return;
  std::string id = sourceId;
  beginRename([id](const std::string& text) { renameSource(id, text); });
}

void SourceRow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  second_ = true;
  downAt_ = event->globalPosition();
  dragging_ = false;
}

void SourceRow::contextMenuEvent(QContextMenuEvent* event) {
  if (onMenu) onMenu(event);
}

void SourceRow::beginRename(std::function<void(const std::string&)> done) {
  if (renaming_) return;
  QRectF n = nameFrame();
  renaming_ = renameField(this, QString::fromStdString(spec.name), {n.left() - 4, n.center().y() - 11, std::max(n.width() + 12, 120.0), 22},
                          [done](const QString& text) {
                            if (done) done(text.toStdString());
                          });
}

void SourceRow::renameSource(const std::string& id, const std::string& name) {
  Engine* e = Engine::shared();
  if (!e) return;
  e->edit([&](Studio& s) {
    for (auto& src : s.sources)
      if (src.id == id) {
        src.name = name;
        break;
      }
  });
}

void SourceRow::showEvent(QShowEvent* event) {
  KitView::showEvent(event);
  visibilityChanged();
}

void SourceRow::hideEvent(QHideEvent* event) {
  KitView::hideEvent(event);
  visibilityChanged();
}

void SourceRow::visibilityChanged() {
  auto& ticker = SourceRowTicker::shared();
  if (window() && isVisible()) {
    ticker.add(this);
    ticker.sync();
    checkFile();
    refresh();
  } else {
    ticker.remove(this);
    ticker.sync();
  }
}
