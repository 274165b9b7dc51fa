#include "Studio/Sheets/PictureSheet.h"

#include <QPainter>

#include "Engine/Engine.h"
#include "Kit/KitFont.h"
#include "Kit/ModalOverlay.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXLabel.h"
#include "Kit/SliderView.h"
#include "Studio/Sheets/PictureLook.h"
#include "Studio/Sources/PictureSheetHook.h"
#include "Studio/Sources/SourceThumb.h"
#include "Studio/Sources/SourcesPanel.h"

namespace {
QPointer<PictureSheet>& currentSheet() {
  static QPointer<PictureSheet> sheet;
  return sheet;
}

QelIconButton* button(const QString& title, QWidget* parent) {
  auto* b = new QelIconButton(title, "", 0, KitFont::system(12, QFont::DemiBold), 8, {}, parent);
  b->padL = b->padR = 12;
  b->gap = 0;
  b->bg = [] { return Theme::s3().now(); };
  return b;
}
}  // namespace

PictureSheet* PictureSheet::current() { return currentSheet().data(); }

PictureSheet* PictureSheet::show(const std::string& sourceId) {
  Engine* e = Engine::shared();
  if (!e || !e->studio.source(sourceId)) return nullptr;
  if (auto* open = current()) open->close();
  auto* sheet = new PictureSheet(sourceId);
  if (!ModalOverlay::present(sheet, QSizeF(900, 620))) {
    delete sheet;
    return nullptr;
  }
  return sheet;
}

PictureSheet::PictureSheet(std::string sourceId, QWidget* parent) : FlatView(Theme::s1(), 16, parent), id(std::move(sourceId)) {
  currentSheet() = this;
  setObjectName("PictureSheet");
  thumb_ = SourceThumb::make(id, 10, this);
  staged = new FlatView(Theme::accTint(), 10, this);
  stagedText_ = new SXLabel("Not on air yet: these changes are in Preview.", staged);
  stagedText_->setFont(KitFont::system(12));
  stagedText_->setInk(Theme::fg());
  QPointer<PictureSheet> self(this);
  sendLive_ = button("Send live now", staged);
  sendLive_->action = [self] {
    Engine* e = Engine::shared();
    if (!self || !e) return;
    e->publishSource(self->id);
    self->rebuild();
  };
  Engine* e = Engine::shared();
  json look = e ? PictureLook::shown(e->studio, id) : json::object();
  for (const auto& row : PictureLook::rows()) {
    std::string key = row.key;
    double value = look.contains(key) && look[key].is_number() ? look[key].get<double>() : 0;
    auto* slider = new SliderRow(row.title, value, row.lo, row.hi, 1, [key](double v) { return PictureLook::valueText(key, v); },
                                 [self, key](double v) {
                                   Engine* en = Engine::shared();
                                   if (!self || !en) return;
                                   std::string sid = self->id;
                                   en->edit([&](Studio& s) { PictureLook::set(s, sid, key, v); });
                                 },
                                 this);
    slider->resetValue = 0;
    sliders.push_back(slider);
  }
  reset_ = button("Reset all", this);
  reset_->action = [self] {
    Engine* en = Engine::shared();
    if (!self || !en) return;
    std::string sid = self->id;
    en->edit([&](Studio& s) { PictureLook::reset(s, sid); });
    self->rebuild();
  };
  done_ = button("Done", this);
  done_->action = [self] {
    if (self) self->close();
  };
  timer_.repeat(0.3, [self] {
    Engine* en = Engine::shared();
    if (!self) return;
    if (!en || !en->studio.source(self->id)) return self->close();
    bool wasShown = !self->staged->isHidden();
    if (en->isStaged(self->id) != wasShown) self->rebuild();
  });
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // A removed source takes its open sheet with it.
    SourcesPanel::onRemoved().push_back([](const std::string& removed) {
      if (auto* open = current(); open && open->id == removed) open->close();
    });
  }
  rebuild();
}

void PictureSheet::close() {
  timer_.stop();
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* overlay = qobject_cast<ModalOverlay*>(w)) return overlay->close();
  deleteLater();
}

void PictureSheet::rebuild() {
  Engine* e = Engine::shared();
  if (!e) return;
  json look = PictureLook::shown(e->studio, id);
  for (size_t i = 0; i < sliders.size(); ++i) {
    std::string key = PictureLook::rows()[i].key;
    double v = look.contains(key) && look[key].is_number() ? look[key].get<double>() : 0;
    if (sliders[i]->slider()->value != v) sliders[i]->type(QString::number(v));
  }
  staged->setVisible(e->isStaged(id));
  layoutChildren();
}

void PictureSheet::layoutChildren() {
  QRectF b = bounds();
  double W = b.width() - 48, H = b.height() - 48, x0 = 24, y = 24 + 44;
  if (!staged->isHidden()) {
    place(staged, {x0, y + 14, W, 40});
    staged->place(stagedText_, {12, 12, W - 160, 16});
    staged->place(sendLive_, {W - 132, 6, 124, 28});
    y += 64;
  }
  double t = std::min(0.52 * W, 460.0);
  place(thumb_, {x0, y, t, t * 9 / 16});
  double sx = x0 + t + 16, sw = W - t - 16, sy = y;
  const char* card = "";
  for (size_t i = 0; i < sliders.size(); ++i) {
    if (std::string(card) != PictureLook::rows()[i].card) {
      card = PictureLook::rows()[i].card;
      sy += i ? 18 : 0;
      sy += 20;  // the card's title
    }
    place(sliders[i], {sx, sy, sw, 30});
    sy += 36;
  }
  place(reset_, {x0, 24 + H - 30, 90, 30});
  place(done_, {x0 + W - 80, 24 + H - 30, 80, 30});
}

void PictureSheet::paint(QPainter& p) {
  FlatView::paint(p);
  Engine* e = Engine::shared();
  const Source* s = e ? e->studio.source(id) : nullptr;
  p.setFont(KitFont::system(17, QFont::Bold));
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(24, 24, bounds().width() - 96, 24), Qt::AlignLeft | Qt::AlignVCenter,
             "Picture" + (s ? QString::fromUtf8(" · ") + QString::fromStdString(s->name) : QString()));
  p.setFont(KitFont::system(12));
  p.setPen(Theme::mut().now());
  p.drawText(QRectF(24, 48, bounds().width() - 96, 18), Qt::AlignLeft | Qt::AlignVCenter,
             "Double-click a slider to set it back. Changes show in Preview first.");
  // Card titles over the slider groups.
  p.setFont(KitFont::system(11, QFont::DemiBold));
  const char* card = "";
  for (size_t i = 0; i < sliders.size(); ++i) {
    if (std::string(card) == PictureLook::rows()[i].card) continue;
    card = PictureLook::rows()[i].card;
    QRectF f(sliders[i]->geometry());
    double z = zoom();
    p.drawText(QRectF(f.x() / z, f.y() / z - 20, f.width() / z, 16), Qt::AlignLeft | Qt::AlignVCenter, QString(card).toUpper());
  }
}
