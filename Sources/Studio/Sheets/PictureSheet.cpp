#include "Studio/Sheets/PictureSheet.h"

#include <QPainter>
#include <QScrollArea>

#include "Engine/Engine.h"
#include "Engine/Sources/CameraMatch.h"
#include "Engine/Sources/CameraResolution.h"
#include "Engine/Sources/CameraSource.h"
#include "Kit/HelpText.h"
#include "Kit/KitFont.h"
#include "Kit/ModalOverlay.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXLabel.h"
#include "Kit/SXTextField.h"
#include "Kit/SelectView.h"
#include "Kit/SliderView.h"
#include "Kit/Toast.h"
#include "Platform/Capture/CaptureDevices.h"
#include "Platform/Capture/CapturePlugs.h"
#include "Studio/Screen/ScreenChoice.h"
#include "Studio/Sheets/PictureLook.h"
#include "Studio/Sheets/PictureRes.h"
#include "Studio/Sheets/SheetToggle.h"
#include "Studio/Sources/SourceThumb.h"
#include "Studio/Sources/SourcesPanel.h"

namespace {
QPointer<PictureSheet>& currentSheet() {
  static QPointer<PictureSheet> sheet;
  return sheet;
}

QelIconButton* button(const QString& title, QWidget* parent, const QString& icon = {}) {
  auto* b = new QelIconButton(title, icon, icon.isEmpty() ? 0 : 13, KitFont::system(12, QFont::DemiBold), 8, {}, parent);
  b->padL = b->padR = 12;
  b->gap = icon.isEmpty() ? 0 : 6;
  b->bg = [] { return Theme::s3().now(); };
  return b;
}

SXLabel* cardTitle(const QString& text, QWidget* parent) {
  auto* l = new SXLabel(text.toUpper(), parent);
  l->setFont(KitFont::system(11, QFont::DemiBold));
  l->setInk(Theme::mut());
  return l;
}

bool keyable(const std::string& type) {
  for (const char* t : {"camera", "shot", "video", "image", "ndi", "screen", "bminput", "guest"})
    if (type == t) return true;
  return false;
}

const Source* record(const std::string& id) {
  Engine* e = Engine::shared();
  return e ? e->studio.source(id) : nullptr;
}

// What the camera's live input says: another app holds it, or which source decides its size.
PictureRes::Shared sharedCamera(const std::string& id) {
  PictureRes::Shared out;
  Engine* e = Engine::shared();
  PicturePtr pic = e ? e->picture(id) : nullptr;
  auto* camera = dynamic_cast<CameraSource*>(pic.get());
  if (!camera) return out;
  out.busy = camera->status() == "Camera busy";
  auto decider = camera->decider();
  if (!decider) return out;
  if (decider->id == id) {
    out.asks = decider->asks;
  } else if (const Source* other = e->studio.source(decider->id); other && other->type == "camera") {
    auto choice = CameraResolution::init(other->raw.is_object() ? other->raw.value("res", json()) : json());
    out.other = other->name;
    out.otherLabel = choice ? choice->label : "";
  }
  return out;
}

json storedRes(const std::string& id) {
  const Source* s = record(id);
  return s && s->raw.is_object() ? s->raw.value("res", json()) : json();
}
}  // namespace

PictureSheet* PictureSheet::current() { return currentSheet().data(); }

Hook<void()>& PictureSheet::openFilters() {
  static Hook<void()> fn;
  return fn;
}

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
  thumb_ = SourceThumb::make(id, 8, this);
  staged = new FlatView(Theme::accTint(), 10, this);
  stagedText_ = new SXLabel("Not on air yet: these changes are in Preview.", staged);
  stagedText_->setFont(KitFont::system(12, QFont::Medium));
  stagedText_->setInk(Theme::amber());
  QPointer<PictureSheet> self(this);
  sendLive_ = button("Send live now", staged);
  sendLive_->action = [self] {
    Engine* e = Engine::shared();
    if (!self || !e) return;
    e->publishSource(self->id);
    self->rebuild();
  };
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(false);
  scroll_->viewport()->setAutoFillBackground(false);
  side_ = new KitView;
  scroll_->setWidget(side_);
  side_->setAutoFillBackground(false);
  Engine* e = Engine::shared();
  json look = e ? PictureLook::shown(e->studio, id) : json::object();
  const char* card = "";
  for (const auto& row : PictureLook::rows()) {
    if (std::string(card) != row.card) {
      card = row.card;
      cardTitles_.push_back(cardTitle(card, side_));
    }
    std::string key = row.key;
    double value = look.contains(key) && look[key].is_number() ? look[key].get<double>() : 0;
    auto* slider = new SliderRow(row.title, value, row.lo, row.hi, 1, [key](double v) { return PictureLook::valueText(key, v); },
                                 [self, key](double v) {
                                   Engine* en = Engine::shared();
                                   if (!self || !en) return;
                                   std::string sid = self->id;
                                   en->edit([&](Studio& s) { PictureLook::set(s, sid, key, v); });
                                 },
                                 side_);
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
  done_->bg = [] { return Theme::acc().now(); };
  done_->hoverBg = done_->bg;
  done_->fg = done_->hoverFg = [] { return QColor(Qt::white); };
  done_->action = [self] {
    if (self) self->close();
  };
  const Source* s = e ? e->studio.source(id) : nullptr;
  copyTargets = e ? PictureLook::copyTargets(e->studio, id) : std::vector<std::string>{};
  if (s && !copyTargets.empty()) {
    bool guests = s->type == "guest";
    copyButton = button(guests ? "Use on all guests" : "Use on all cameras and shots", this, "doc.on.doc");
    copyButton->setToolTip(QString(guests ? "Same on every guest" : "Same on every camera") + "\nCopies these settings to every other " +
                           (guests ? "guest" : "camera and shot") + " (you can still change each one after)");
    copyButton->action = [self] {
      if (self) self->copyLook();
    };
  }
  if (s && s->type == "camera") {
    // A camera plugged in or out shows or greys its sizes at once.
    devWatch_.push_back(CapturePlugs::listen([self](CapturePlugs::Change) {
      if (!self) return;
      self->findDevice();
      self->rebuild();
    }));
  }
  timer_.repeat(0.3, [self] {
    Engine* en = Engine::shared();
    if (!self) return;
    if (!en || !en->studio.source(self->id)) return self->close();
    bool wasShown = !self->staged->isHidden();
    if (en->isStaged(self->id) != wasShown) {
      self->staged->setVisible(!wasShown);
      self->layoutChildren();
    }
    if (++self->ticks_ % 3 == 0) self->refreshNote();
  });
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // A removed source takes its open sheet with it.
    SourcesPanel::onRemoved().push_back([](const std::string& removed) {
      if (auto* open = current(); open && open->id == removed) open->close();
    });
  }
  findDevice();
  rebuild();
}

PictureSheet::~PictureSheet() {
  timer_.stop();
  unwatch();
}

void PictureSheet::unwatch() {
  for (int token : devWatch_) CapturePlugs::unlisten(token);
  devWatch_.clear();
}

void PictureSheet::close() {
  timer_.stop();
  unwatch();
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* overlay = qobject_cast<ModalOverlay*>(w)) return overlay->close();
  deleteLater();
}

void PictureSheet::findDevice() {
  formats.reset();
  const Source* s = record(id);
  if (!s || s->type != "camera") return;
  if (auto device = CameraMatch::match(*s, CaptureDevices::list())) formats = CaptureDevices::formats(device->uniqueId);
}

void PictureSheet::setRes(const json& value) {
  Engine* e = Engine::shared();
  if (!e) return;
  e->edit([&](Studio& st) { PictureLook::setRes(st, id, value); });
  rebuild();
}

void PictureSheet::pickRes(const QString& choice) {
  if (choice == "custom") {
    customOpen = true;
    return rebuild();
  }
  customOpen = false;
  if (choice == "auto" || choice == "keep") return setRes(json(choice.toStdString()));
  for (const auto& group : CameraResolution::groups())
    for (const auto& size : group)
      if (QString::fromStdString(size.id) == choice) return setRes(size.toJSON());
}

void PictureSheet::setCustom() {
  auto w = PictureRes::digits(customW ? customW->text() : QString()), h = PictureRes::digits(customH ? customH->text() : QString());
  auto size = w && h ? CameraResolution::custom(*w, *h) : std::nullopt;
  if (!size) {
    Toast::show("Type a width and a height between 32 and 8192.", Toast::Kind::warn);
    return;
  }
  if (formats && !size->pick(*formats)) {
    Toast::show("This camera has no format that covers " + std::to_string(size->w) + "×" + std::to_string(size->h) + ".", Toast::Kind::warn);
    return;
  }
  setRes(size->toJSON());
}

void PictureSheet::copyLook() {
  Engine* e = Engine::shared();
  const Source* s = record(id);
  if (!e || !s || copyTargets.empty()) return;
  bool guests = s->type == "guest";
  json look = PictureLook::shown(e->studio, id);
  auto targets = copyTargets;
  e->edit([&](Studio& st) { PictureLook::copy(st, targets, look); });
  Toast::show(PictureLook::copiedText(guests, targets.size()).toStdString());
}

void PictureSheet::clearCards() {
  for (QWidget* w : cards_) {
    w->hide();
    w->deleteLater();
  }
  cards_.clear();
  resMenu = nullptr;
  customW = customH = nullptr;
  resNote = keyHelp = nullptr;
  resLabel_ = times_ = nullptr;
  set_ = filters_ = choose = nullptr;
  shareSound = nullptr;
}

void PictureSheet::rebuild() {
  Engine* e = Engine::shared();
  const Source* s = record(id);
  if (!e || !s) return;
  clearCards();
  QPointer<PictureSheet> self(this);
  auto keep = [&](QWidget* w) {
    cards_.push_back(w);
    w->show();
    return w;
  };
  if (s->type == "camera") {
    json stored = storedRes(id);
    keep(cardTitle("Camera", side_));
    resLabel_ = static_cast<SXLabel*>(keep(new SXLabel("Resolution", side_)));
    resLabel_->setFont(KitFont::system(12));
    resLabel_->setInk(Theme::labelSoft());
    auto m = PictureRes::menu(stored, formats);
    resMenu = new SXPopup(m.options, m.selected, [self](const QString& picked) {
      // The menu may still be closing: the rebuild waits for the next turn.
      Dispatch::main([self, picked] {
        if (self) self->pickRes(picked);
      });
    }, side_);
    resMenu->disabled = m.disabled;
    keep(resMenu);
    if (PictureRes::customShown(stored, customOpen)) {
      auto [w, h] = PictureRes::customStart(stored);
      for (auto** field : {&customW, &customH}) {
        *field = new SXTextField(QString::number(field == &customW ? w : h), side_);
        (*field)->setFont(KitFont::monoDigits(12));
        (*field)->setAlignment(Qt::AlignCenter);
        keep(*field);
      }
      times_ = static_cast<SXLabel*>(keep(new SXLabel("×", side_)));
      times_->setFont(KitFont::system(12));
      times_->setInk(Theme::mut());
      times_->setAlignment(Qt::AlignCenter);
      set_ = button("Set", side_);
      set_->action = [self] {
        if (self) self->setCustom();
      };
      keep(set_);
    }
    resNote = new HelpText("", 12, Theme::mut(), side_);
    keep(resNote);
    refreshNote();
  }
  if (ScreenChoice::choosable(id)) {
    keep(cardTitle("Screen", side_));
    choose = button("Choose\u2026", side_);
    choose->setToolTip("Share another screen, window or app");
    choose->action = [self] {
      if (self) ScreenChoice::chooseAgain(self->id);
    };
    keep(choose);
    shareSound = new SheetToggle("Share sound", "The computer\u2019s sound goes out with the picture (a video playing, a call)",
                                 ScreenChoice::sharesSound(id), [self](bool on) {
                                   if (self) ScreenChoice::setSound(self->id, on);
                                 }, side_);
    keep(shareSound);
  }
  if (keyable(s->type)) {
    keep(cardTitle("Chroma key", side_));
    json mod = s->raw.is_object() ? s->raw.value("keyMod", json::object()) : json::object();
    bool on = mod.is_object() && mod.contains("on") && mod["on"] == true;
    QString option = "\"Use wherever this source is shown\"";
    QString text = on ? "Keying is on for this source. It is set per layer in the scene editor's Video filters › Chroma key; " + option +
                            " applies it to every scene."
                      : "Keying is set per layer in the scene editor's Video filters › Chroma key, with " + option +
                            " to apply it to every scene.";
    keyHelp = new HelpText(text, 12, Theme::mut(), side_);
    keep(keyHelp);
    filters_ = button("Open video filters", side_);
    filters_->setObjectName("openFilters");
    filters_->action = [self] {
      if (!self) return;
      self->close();
      if (auto& fn = openFilters()) fn();
    };
    filters_->waitFor([] { return bool(openFilters()); }, "Arrives with the scene editor");
    keep(filters_);
  }
  json look = PictureLook::shown(e->studio, id);
  for (size_t i = 0; i < sliders.size(); ++i) {
    std::string key = PictureLook::rows()[i].key;
    double v = look.contains(key) && look[key].is_number() ? look[key].get<double>() : 0;
    if (sliders[i]->slider()->value != v) sliders[i]->type(QString::number(v));
  }
  staged->setVisible(e->isStaged(id));
  layoutChildren();
}

void PictureSheet::refreshNote() {
  if (!resNote) return;
  std::optional<vl_capture_format> own;
  // The device's first listed format stands for its own one: V4L2 lists what it opens with first.
  if (formats && !formats->empty()) own = formats->front();
  auto note = PictureRes::note(storedRes(id), formats, own, sharedCamera(id));
  if (!note) {
    // A note that would go away stays until the next rebuild.
    if (resNote->text().isEmpty()) resNote->hide();
    return;
  }
  if (resNote->text() != note->text) resNote->setText(note->text);
  resNote->setInk(note->tone == PictureRes::Tone::warn ? Theme::warn() : Theme::mut());
  resNote->show();
}

void PictureSheet::layoutSide() {
  // Room is kept on the right for the scroll bar of a long column.
  double W = std::max(0.0, scroll_->width() / zoom() - 12), y = 0;
  // Cards of this rebuild, in the order they were made.
  size_t c = 0;
  auto next = [&]() -> QWidget* { return c < cards_.size() ? cards_[c++] : nullptr; };
  if (resMenu) {
    side_->place(next(), {0, y, W, 16});
    y += 22;
    side_->place(next(), {0, y + 6, 82, 16});
    side_->place(next(), {92, y, W - 92, 28});
    y += 36;
    if (customW) {
      side_->place(next(), {92, y, 70, 28});
      side_->place(next(), {182, y, 70, 28});
      side_->place(next(), {162, y + 6, 20, 16});
      side_->place(next(), {262, y, 56, 28});
      y += 36;
    }
    QWidget* note = next();
    if (!note->isHidden()) {
      double h = resNote->fitHeight(W).value_or(32);
      side_->place(note, {0, y, W, h});
      y += h + 8;
    }
    y += 14;
  }
  if (choose) {
    side_->place(next(), {0, y, W, 16});
    y += 22;
    side_->place(next(), {0, y + 1, std::min(180.0, W), 28});
    y += 30 + 8;
    double h = shareSound->fitHeight(W).value_or(56);
    side_->place(next(), {0, y, W, h});
    y += h + 8 + 14;
  }
  if (keyHelp) {
    side_->place(next(), {0, y, W, 16});
    y += 22;
    double h = keyHelp->fitHeight(W).value_or(32);
    side_->place(next(), {0, y, W, h});
    y += h + 8;
    side_->place(next(), {0, y + 1, std::min(180.0, W), 28});
    y += 30 + 14;
  }
  const char* card = "";
  size_t t = 0;
  for (size_t i = 0; i < sliders.size(); ++i) {
    if (std::string(card) != PictureLook::rows()[i].card) {
      card = PictureLook::rows()[i].card;
      y += i ? 18 : 0;
      side_->place(cardTitles_[t++], {0, y, W, 16});
      y += 20;
    }
    side_->place(sliders[i], {0, y, W, 30});
    y += 36;
  }
  side_->resize(int(std::lround(W * zoom())), int(std::lround(y * zoom())));
}

void PictureSheet::layoutChildren() {
  QRectF b = bounds();
  // Under the title and the two lines of help.
  double W = b.width() - 48, H = b.height() - 48, x0 = 24, y = 24 + 70;
  if (!staged->isHidden()) {
    place(staged, {x0, y + 14, W, 40});
    staged->place(stagedText_, {12, 12, W - 160, 16});
    staged->place(sendLive_, {W - 132, 6, 124, 28});
    y += 64;
  }
  double t = std::min(0.52 * W, 460.0);
  place(thumb_, {x0, y, t, t * 9 / 16});
  place(scroll_, {x0 + t + 16, y, W - t - 16, std::max(0.0, 24 + H - y - 46)});
  layoutSide();
  place(reset_, {x0, 24 + H - 30, 90, 30});
  place(done_, {x0 + W - 80, 24 + H - 30, 80, 30});
  if (copyButton) place(copyButton, {x0 + 100, 24 + H - 30, 230, 30});
}

void PictureSheet::paint(QPainter& p) {
  FlatView::paint(p);
  const Source* s = record(id);
  p.setFont(KitFont::system(17, QFont::DemiBold));
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(24, 24, bounds().width() - 96, 24), Qt::AlignLeft | Qt::AlignVCenter,
             "Picture" + (s ? QString::fromUtf8(" · ") + QString::fromStdString(s->name) : QString()));
  p.setFont(KitFont::system(12));
  p.setPen(Theme::mut().now());
  p.drawText(QRectF(24, 50, bounds().width() - 96, 34), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             "Changes appear in Preview first. Take the scene (CUT or AUTO) to put them on air, or send them live now. "
             "Double-click a slider to reset it.");
}
