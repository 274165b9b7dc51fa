#include "Studio/Scenes/SceneTile.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>

#include "Kit/Card.h"
#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/RenameField.h"
#include "Studio/Scenes/EditPencil.h"
#include "Studio/Scenes/PlaylistCount.h"
#include "Studio/Scenes/SceneInk.h"
#include "Studio/Scenes/SceneThumbs.h"
#include "Studio/Scenes/TallyRing.h"
#include "Studio/Scenes/ThinLabel.h"

namespace {
QString numberText(int index) { return index <= 8 ? QString::number(index + 1) : QString(); }

ChipView* chip(const QString& text, Token bg, Token fg, double kern, QWidget* parent) {
  return new ChipView(text, bg, fg, KitFont::monoDigits(9, QFont::Bold), 5, 3, kern, parent);
}

double chipWidth(const ChipView* c) { return std::ceil(QFontMetricsF(c->font).horizontalAdvance(c->text)) + 2 * c->padX; }

QColor blend(const QColor& a, const QColor& b, double fb) {
  return QColor::fromRgbF(float(a.redF() * (1 - fb) + b.redF() * fb), float(a.greenF() * (1 - fb) + b.greenF() * fb),
                          float(a.blueF() * (1 - fb) + b.blueF() * fb), float(a.alphaF() * (1 - fb) + b.alphaF() * fb));
}
}  // namespace

SceneTile::SceneTile(const Scene& scene, int index, bool inFolder, const std::optional<QString>& shownName, QWidget* parent)
    : KitView(parent) {
  isPlaylist = scene.isPlaylist();
  itemCount = int(scene.items.size());
  sceneId = scene.id;
  staged = scene.stagedFor.has_value();
  // First child, so the badges and the pencil stay above the picture.
  thumb = SceneThumbs::make(sceneId, 8, this);
  build(numberText(index));
  name = new ThinLabel(shownName.value_or(QString::fromStdString(scene.name)), this);
  name->setFont(ThinLabel::font(12, 550));
  name->setInk(Theme::fg());
  name->setToolTip("Double-click to rename");
  if (isPlaylist) {
    count = new PlaylistCount(itemCount, this);
    count->setToolTip(QString::number(itemCount) + " scenes in this playlist");
  }
  if (staged) {
    stg = chip("EDITED", Theme::amber(), Theme::onAmber(), 0.5, this);
    stg->setToolTip("Edited version of a scene that is on air. Take it to replace it, or right-click to delete.");
  }
  if (!isPlaylist) {
    editBtn = new EditPencil(this);
    editBtn->setToolTip("Edit layers");
    editBtn->hide();
    QPointer<SceneTile> self(this);
    editBtn->action = [self] {
      if (self && self->onEdit) self->onEdit();
    };
  }
  setObjectName(QString::fromStdString("scene:" + scene.id));
  if (isPlaylist) setToolTip("Click to open this playlist · drag to reorder · right-click for more");
  else
    setToolTip(QString("Click to preview · double-click to edit its layers · drag to reorder · right-click for more") +
               (inFolder ? "" : " · drop it on another scene to make a playlist"));
}

SceneTile::SceneTile(int ghostIndex, bool first, const QString& waiting, bool noSources, QWidget* parent) : KitView(parent) {
  ghost = true;
  ghostFirst = first;
  ghostOff = !waiting.isEmpty();
  ghostLabel = noSources ? "+  Add a source first" : "+  New scene";
  setObjectName(first ? "newSceneTile" : "emptyTile");
  build(numberText(ghostIndex));
  ring->hide();
  badge->hide();
  QColor dark = Theme::faint().dark, light = Theme::faint().light;
  dark.setAlphaF(dark.alphaF() * 0.55f);
  light.setAlphaF(light.alphaF() * 0.55f);
  num->setInk(Token{dark, light});
  setToolTip(ghostOff ? waiting : "Create a scene");
  setEnabled(!ghostOff);
}

void SceneTile::build(const QString& numText) {
  setAttribute(Qt::WA_Hover);
  setMouseTracking(false);
  ring = new TallyRing(this);
  ring->hide();
  badge = chip("PVW", Theme::pvw(), Theme::onGreen(), 0.7, this);
  badge->hide();
  num = new ThinLabel(numText, this);
  num->setFont(KitFont::monoDigits(10, QFont::DemiBold));
  num->setInk(Theme::faint());
}

SceneTile::~SceneTile() {
  if (ring && ring->parent() != this) delete ring.data();
}

void SceneTile::retire() {
  hide();
  if (ring) ring->hide();
  deleteLater();
}

void SceneTile::moveEvent(QMoveEvent* event) {
  KitView::moveEvent(event);
  syncRing();
}

void SceneTile::syncRing() {
  auto* host = qobject_cast<KitView*>(parentWidget());
  if (!ring || !host) return;
  if (ring->parentWidget() != host) {
    bool shown = !ring->isHidden();
    ring->setParent(host);
    ring->setVisible(shown);
  }
  double z = host->zoom();
  QRectF g(x() / z, y() / z, width() / z, width() / z * 9 / 16);
  host->place(ring, g.adjusted(-20, -20, 20, 20));
  ring->stackUnder(this);
}

void SceneTile::setDropInto(bool on) {
  dropInto_ = on;
  update();
  ring->setVisible(dropInto_ || tallied);
  updateRing();
}

void SceneTile::setSrcDrop(bool on) {
  if (srcDrop_ == on) return;
  srcDrop_ = on;
  layoutChildren();
  update();
}

void SceneTile::refresh(const std::string& programId, const std::string& previewId) {
  if (ghost) return;
  pgm = sceneId == programId;
  bool pvwOnly = false;
  if (sceneId == previewId) {
    tallied = true;
    ring->show();
    pvwOnly = !pgm;
  } else {
    tallied = pgm;
    ring->setVisible(pgm || dropInto_);
  }
  updateRing();
  badge->setVisible(tallied);
  badge->text = pgm ? "PGM" : "PVW";
  badge->bg = pgm ? Theme::live() : Theme::pvw();
  badge->fg = pgm ? Token{QColor(Qt::white), QColor(Qt::white)} : Theme::onGreen();
  if (auto* k = qobject_cast<KitView*>(this)) k->place(badge, QRectF(5, 5, chipWidth(badge), 15));
  badge->update();
  name->setInk(pgm ? Theme::pgmName() : pvwOnly ? Theme::pvwName() : Theme::fg());
}

void SceneTile::updateRing() {
  ring->color = dropInto_ ? Theme::acc() : pgm ? Theme::live() : Theme::pvw();
  ring->glow = dropInto_;
  ring->update();
}

void SceneTile::beginRename() {
  if (!parentWidget() || !name) return;
  QPointer<SceneTile> self(this);
  InlineRename::begin(name, parentWidget(), name->fullText(), KitFont::system(12 * zoom(), QFont::DemiBold), [self](const QString& n) {
    if (self && self->onRename) self->onRename(n);
  });
}

QRectF SceneTile::nameHit() const {
  if (!name) return {};
  double z = zoom();
  QRectF f(name->x() / z, name->y() / z, name->width() / z, name->height() / z);
  double textW = std::ceil(QFontMetricsF(name->font()).horizontalAdvance(name->fullText()) / z);
  return QRectF(f.left(), f.top() - 2, std::min(f.width(), textW + 4), f.height() + 4);
}

void SceneTile::layoutChildren() {
  QRectF b = bounds();
  double w = b.width(), h = w * 9 / 16;
  syncRing();
  // While a source hovers, the picture steps in so the dashed drop ring around it shows whole.
  if (thumb) place(thumb, srcDrop_ ? QRectF(4, 4, w - 8, h - 8) : QRectF(0, 0, w, h));
  place(badge, QRectF(5, 5, chipWidth(badge), 15));
  if (editBtn) place(editBtn, QRectF(w - 27, 5, 22, 22));
  if (stg) place(stg, QRectF(w - 5 - chipWidth(stg), h - 5 - 15, chipWidth(stg), 15));
  place(num, QRectF(-2, h + 7.8, 16, 16));
  if (name) place(name, QRectF(14, h + 7, w - 12, 17));
  if (count) {
    double pw = count->fitWidth();
    place(count, QRectF(w - 5 - pw, 5, pw, 18));
  }
}

void SceneTile::paintThumb(QPainter& p, const QRectF& t) {
  if (!thumb) p.fillPath(roundedPath(t, 8), Theme::well().now());
}

void SceneTile::paintGhost(QPainter& p, const QRectF& t) {
  bool lit = hover && !ghostOff;
  QColor blended = blend(Theme::acc().now(), Theme::well().now(), 0.92);
  QPainterPath shape = roundedPath(t.adjusted(0.5, 0.5, -0.5, -0.5), 8);
  QPen dashed(lit ? Theme::acc().now() : (ghostFirst ? SceneInk::newLine().now() : SceneInk::ghostLine().now()), 1);
  if (ghostFirst || lit) dashed.setDashPattern({4, 3});
  if (ghostFirst) {
    p.fillPath(shape, lit ? blended : Theme::s2().now());
    p.setPen(dashed);
    p.drawPath(shape);
    p.setFont(KitFont::system(12, QFont::DemiBold));
    p.setPen((lit || srcDrop_ ? Theme::fg() : Theme::mut()).now());
    if (ghostOff) p.setOpacity(p.opacity() * 0.45);
    p.drawText(t, Qt::AlignCenter, ghostLabel);
    if (ghostOff) p.setOpacity(p.opacity() / 0.45);
  } else {
    p.fillPath(shape, lit || srcDrop_ ? blended : SceneInk::slotFill().now());
    p.setPen(dashed);
    p.drawPath(shape);
    double s = std::min(0.16 * t.height(), 14.0);
    QColor plus = ghostOff ? Theme::faint().now(0.5) : (lit || srcDrop_ ? Theme::fg() : Theme::mut()).now();
    p.setPen(QPen(plus, 1.5, Qt::SolidLine, Qt::RoundCap));
    QPointF c = t.center();
    p.drawLine(QPointF(c.x() - s / 2, c.y()), QPointF(c.x() + s / 2, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s / 2), QPointF(c.x(), c.y() + s / 2));
  }
  p.fillPath(roundedPath(QRectF(16, t.height() + 11.2, 0.46 * t.width(), 7), 6), SceneInk::ghostName().now());
}

void SceneTile::paint(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QRectF b = bounds();
  QRectF t(0, 0, b.width(), b.width() * 9 / 16);
  if (srcDrop_) p.fillRect(b, QColor(91, 155, 255, 26));
  if (ghost) return paintGhost(p, t);
  if (isPlaylist) {
    for (auto [dx, inset, fill] : {std::tuple{10.0, 2.0, &SceneInk::stackBack}, std::tuple{5.0, 1.0, &SceneInk::stackMid}}) {
      QPainterPath card = roundedPath(t.translated(dx, -dx).adjusted(inset, inset, -inset, -inset), 8);
      p.fillPath(card, fill().now());
      p.setPen(QPen(SceneInk::stackLine().now(), 1));
      p.drawPath(card);
    }
  }
  if (staged) {
    QPen pen(Theme::amber().now(), 1);
    pen.setDashPattern({3, 2});
    p.setPen(pen);
    p.drawPath(roundedPath(t.adjusted(-2.5, -2.5, 2.5, 2.5), 10));
  }
  paintThumb(p, t);
  if (hover && ring->isHidden()) {
    p.setPen(QPen(SceneInk::hoverRing().now(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedPath(t.adjusted(-0.5, -0.5, 0.5, 0.5), 8.5));
  }
  if (srcDrop_) {
    // The dashed source-drop ring, 3 points outside the tile.
    QPen pen(Theme::acc().now(), 2);
    pen.setDashPattern({3, 2});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(b.adjusted(1, 1, -1, -1));
  }
}

void SceneTile::lift() {
  if (base.isEmpty() || !parentWidget()) return;
  double up = hover && !dragging && !(ghost && ghostOff) ? -2 : 0;
  auto* host = qobject_cast<KitView*>(parentWidget());
  if (host) host->place(this, base.translated(0, up));
}

void SceneTile::enterEvent(QEnterEvent*) {
  hover = true;
  // The pencil is left out while there is no editor to open.
  if (editBtn && editBtn->isEnabled()) editBtn->show();
  update();
  lift();
}

void SceneTile::leaveEvent(QEvent*) {
  hover = false;
  if (editBtn) editBtn->hide();
  update();
  lift();
}

void SceneTile::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) {
    if (!ghost && onMenu) onMenu(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  clicks_ = 1;
  downAt = event->scenePosition();
  dragging = false;
}

void SceneTile::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  clicks_ = 2;
  downAt = event->scenePosition();
  dragging = false;
}

void SceneTile::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (ghost || !downAt || !(event->buttons() & Qt::LeftButton)) return;
  QPointF at = event->scenePosition();
  if (!dragging) {
    QPointF d = (at - *downAt) / zoom();
    if (std::hypot(d.x(), d.y()) <= 5) return;
    dragging = true;
    if (onDrag) onDrag(DragPhase::began, at);
    if (!dragging) return;
  }
  if (onDrag) onDrag(DragPhase::moved, at);
}

void SceneTile::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  QPointF at = event->scenePosition();
  if (dragging) {
    dragging = false;
    if (onDrag) onDrag(DragPhase::ended, at);
  } else if (ghost || clicks_ != 2) {
    if (onClick) onClick();
  } else if (nameHit().contains(toPoints(event->position()))) {
    beginRename();
  } else if (onDoubleClick) {
    onDoubleClick();
  }
  downAt.reset();
}
