#include "Studio/Sources/SourceRow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <filesystem>

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Engine/Sources/LiveSource.h"
#include "Engine/Sources/SlidesSource.h"
#include "Engine/VideoPicture.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelCut.h"
#include "Kit/QelIcon.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXLabel.h"
#include "Kit/Tooltips.h"
#include "Studio/Sources/CardLook.h"
#include "Studio/Sources/PictureSheetHook.h"
#include "Studio/Sources/SourceThumb.h"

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
  grip = new GripView(this);
  auto* ring = new FlatView(Theme::edge(), 7, this);
  ring->setObjectName("thumbRing");
  ring->setAttribute(Qt::WA_TransparentForMouseEvents);
  thumb = SourceThumb::make(source.id, 6, this);
  name = new SXLabel(QString::fromStdString(source.name), this);
  name->setFont(KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.13));
  name->setInk(Theme::fg());
  name->setToolTip(QString::fromStdString(source.name));
  SourceKinds::Label label = SourceKinds::typeLabel(source);
  kind = new SXLabel(QString::fromStdString(label.text), this);
  kind->setFont(KitFont::system(11));
  kind->setInk(Theme::mut());
  kind->setObjectName("kind");
  auto* icon = new KitView(this);
  icon->setObjectName("kindIcon");
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The kind's line icon, drawn by a small painter view.
  struct IconPaint : QObject {
    std::string name;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() != QEvent::Paint) return false;
      auto* w = static_cast<QWidget*>(o);
      QPainter p(w);
      p.setRenderHint(QPainter::Antialiasing);
      Theme::Drawing d(w);
      QelIcon::draw(p, name, QRectF(1, 1, 11, 11), Theme::mut().now());
      return true;
    }
  };
  auto* painter = new IconPaint;
  painter->name = SourceKinds::kindIcon(source);
  painter->setParent(icon);
  icon->installEventFilter(painter);
  dot = new FlatView(std::nullopt, 3, this);
  dot->setObjectName("dot");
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
  tc = new SXLabel("", this);
  tc->setFont(KitFont::monoDigits(10, QFont::Medium));
  tc->setInk(Theme::faint());
  tc->setObjectName("tc");
  tc->hide();
  setToolTip("Drag to reorder · right-click for more");
  for (KitView* v : {static_cast<KitView*>(grip), static_cast<KitView*>(trash)}) v->setOpacity(0);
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
  PicturePtr pic = e->picture(sourceId);
  SourceKinds::Seen seen{.fileMissing = fileMissing, .hasPicture = pic != nullptr, .live = pic && pic->live()};
  if (auto* live = dynamic_cast<LiveSource*>(pic.get())) seen.frames = live->framesReceived();
  if (pic) seen.status = pic->status();
  SourceKinds::Status s = SourceKinds::status(spec, seen, lastFrames_);
  if (!(s == shown) || dot->fill() == std::nullopt) {
    shown = s;
    const Token& fill = s.tone == SourceKinds::Tone::normal ? Theme::pvw() : s.tone == SourceKinds::Tone::busy ? Theme::amber() : badTone();
    dot->setFill(fill);
    kind->setInk(s.tone == SourceKinds::Tone::error ? Theme::pgmName() : Theme::mut());
    kind->setFullText(QString::fromStdString(s.text));
  }
  std::string code = tc->fullText().toStdString();
  if (spec.type == "video") {
    if (auto st = MediaGate::mediaState(*e, sourceId)) {
      code = st->duration > 0 ? "−" + SourceKinds::fmt(st->duration - st->time) : SourceKinds::fmt(st->time);
      tc->setToolTip(QString::fromStdString(SourceKinds::fmt(st->time) + " of " + SourceKinds::fmt(st->duration) + " · time left"));
    }
  } else if (spec.type == "slides") {
    if (auto deck = SlidesSource::of(sourceId))
      code = deck->count() < 1 ? "" : std::to_string(deck->shownIndex() + 1) + " / " + std::to_string(deck->count());
  } else if (spec.type == "screen") {
    code = s.text == SourceKinds::typeLabel(spec).text ? "" : s.text;
  } else if (spec.type == "bminput") {
    code = s.text.substr(0, s.text.find(" · "));
  }
  if (QString::fromStdString(code) != tc->fullText()) tc->setFullText(QString::fromStdString(code));
  // The time code shows where there is one; the status line stays for the rest.
  bool timed = !code.empty() && (spec.type == "video" || spec.type == "slides");
  tc->setVisible(timed);
}

QRectF SourceRow::nameFrame() const {
  QRectF g(name->geometry());
  double z = zoom();
  return {g.x() / z, g.y() / z, g.width() / z, g.height() / z};
}

void SourceRow::layoutChildren() {
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  double x0 = inFolder ? 8 : 6;
  place(grip, {x0, (H - 12) / 2, 10, 12});
  QRectF t(x0 + 16, (H - 42.75) / 2, 76, 42.75);
  place(thumb, t);
  if (auto* ring = findChild<QWidget*>("thumbRing", Qt::FindDirectChildrenOnly)) place(ring, t.adjusted(-1, -1, 1, 1));
  place(trash, {W - 32, (H - 26) / 2, 26, 26});
  if (pic) place(pic, {W - 68, (H - 26) / 2, 26, 26});
  double textX = x0 + 102;
  double textW = std::max(20.0, (pic ? W - 78 : W - 42) - textX);
  double N = 15;
  double ny = (H - 20 - N) / 2;
  place(name, {textX, ny, textW, 17});
  double y2 = ny + 20;
  place(dot, {textX, y2 + 4.5, 6, 6});
  if (auto* icon = findChild<QWidget*>("kindIcon", Qt::FindDirectChildrenOnly)) place(icon, {textX + 11, y2 + 1, 13, 13});
  place(kind, {textX + 28, y2, textW - 28, 15});
  place(tc, {textX + textW - 70, y2 + 1, 70, 14});
  QFont f = KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.13);
  QString cut = qelCut(QString::fromStdString(spec.name), f, textW - 2.5);
  if (cut != name->fullText()) name->setFullText(cut);
}

void SourceRow::paint(QPainter& p) {
  QRectF b = bounds();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  if (inFolder) {
    // Only the right-hand corners are round: the folder's guide bar runs along the left edge.
    double r = std::min(8.0, b.height() / 2);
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
  if (dropInto_) {
    p.setPen(QPen(Theme::acc().now(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape.translated(0, 0));
  }
}

void SourceRow::setHover(bool on) {
  if (hover == on) return;
  hover = on;
  for (KitView* v : {static_cast<KitView*>(grip), static_cast<KitView*>(trash), static_cast<KitView*>(pic)})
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
  beginRename([id](const std::string& text) {
    Engine* e = Engine::shared();
    if (!e) return;
    e->edit([&](Studio& s) {
      for (auto& src : s.sources)
        if (src.id == id) {
          src.name = text;
          break;
        }
    });
  });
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
  auto* field = new QLineEdit(QString::fromStdString(spec.name), this);
  field->setObjectName("rename");
  field->setFont(KitFont::system(13 * zoom(), QFont::DemiBold));
  field->setFrame(false);
  field->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; }")
                           .arg(Theme::well().now().name(QColor::HexArgb), Theme::fg().now().name(), Theme::acc().now().name()));
  QRectF n = nameFrame();
  place(field, {n.left() - 4, n.center().y() - 11, std::max(n.width() + 12, 120.0), 22});
  field->show();
  field->setFocus();
  field->selectAll();
  renaming_ = field;
  std::string old = spec.name;
  auto finish = [field, old, done](bool commit) {
    if (!field->isVisible()) return;
    QString text = field->text().trimmed();
    field->hide();
    field->deleteLater();
    if (commit && !text.isEmpty() && text.toStdString() != old && done) done(text.toStdString());
  };
  connect(field, &QLineEdit::returnPressed, field, [finish] { finish(true); });
  connect(field, &QLineEdit::editingFinished, field, [finish] { finish(true); });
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
