#include "Studio/Sheets/VideosSheet.h"

#include <QFileDialog>
#include <filesystem>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Kit/GfxLive.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/StatusChip.h"
#include "Kit/ModalOverlay.h"
#include "Kit/QelIconButton.h"
#include "Model/AppSettings.h"
#include "Studio/Feature/SourceActions.h"
#include "Studio/Feature/SourceFeature.h"
#include "Studio/Sheets/Posters.h"
#include "Studio/Sheets/VideoPreview.h"
#include "Studio/Sheets/VideoTransport.h"
#include "Studio/Sheets/SheetToggle.h"
#include "Kit/ShButton.h"

namespace {
QPointer<VideosSheet>& currentSheet() {
  static QPointer<VideosSheet> sheet;
  return sheet;
}
constexpr double kTop = 64, kRow = 52;
// The picture column on the left; the list takes the rest.
constexpr double kPicX = 20, kPicW = 440;

std::string videoMode() {
  json v = AppSettings::shared().value({"ui", "videoMode"});
  return v.is_string() ? v.get<std::string>() : "back";
}

// The source id of the video featured on air, or "".
std::string videoOnAir() {
  auto& f = SourceFeature::shared();
  return f.kind == "video" && f.onAir() ? f.src : "";
}

std::string pathOf(const json& entry) {
  auto p = entry.find("path");
  return p != entry.end() && p->is_string() ? p->get<std::string>() : "";
}
}  // namespace

int& VideosSheet::sel() {
  static int index = 0;
  return index;
}

VideosSheet* VideosSheet::current() { return currentSheet().data(); }

VideosSheet* VideosSheet::open() {
  if (auto* open = current()) return open;
  auto* sheet = new VideosSheet;
  if (!ModalOverlay::present(sheet, QSizeF(900, 600))) {
    delete sheet;
    return nullptr;
  }
  return sheet;
}

VideosSheet::VideosSheet(QWidget* parent) : FlatView(Theme::s1(), 16, parent) {
  currentSheet() = this;
  setObjectName("VideosSheet");
  addButton_ = new QelIconButton("Add videos…", "plus", 14, KitFont::system(12, QFont::DemiBold), 8, {}, this);
  QPointer<VideosSheet> self(this);
  addButton_->action = [self] {
    auto* dialog = new QFileDialog(self ? self->window() : nullptr, "Add videos", QString(), "Movies (*.mp4 *.mov *.m4v *.mkv *.webm *.avi)");
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [self](const QStringList& files) {
      std::vector<std::string> paths;
      for (const auto& f : files) paths.push_back(f.toStdString());
      addPaths(paths);
      if (self) self->reload();
    });
    dialog->open();
  };
  auto* addVideo = new ShButton("Add a video", ShButton::Kind::primary, [self] {
    if (self) self->addButton_->click();
  }, "plus");
  empty_ = new SheetEmpty("film", "No videos yet", "Add an intro, a welcome video or your announcements.", addVideo, this);
  live_ = new GfxLive("On air", this);
  live_->hide();
  liveName_ = new SXLabel("", this);
  liveName_->setFont(KitFont::system(15, QFont::DemiBold));
  liveName_->setInk(Theme::fg());
  liveName_->setElide(Qt::ElideRight);
  liveName_->hide();
  transport_ = new VideoTransport(this);
  transport_->hide();
  std::string mode = videoMode();
  loop = new SheetToggle("Loop the video", "Plays again and again until you stop it", mode == "loop", [self](bool on) {
    setLoop(on);
    if (self) self->reload();
  }, this);
  hold = new SheetToggle("Hold the last frame", "Stays on its last picture until you stop it. Both off: the picture comes back to you",
                         mode == "hold", [self](bool on) {
                           setHold(on);
                           if (self) self->reload();
                         }, this);
  stop = new ShButton("Stop the video", ShButton::Kind::danger, [self] {
    SourceFeature::shared().stop();
    if (self) self->reload();
  }, "stop.fill", this);
  stop->hide();
  status_ = new StatusChip("", "", this);
  Posters::shared().onDone.push_back([self](const std::string&, bool) {
    if (self) self->update();
  });
  refresh_.repeat(0.25, [self] {
    if (self) self->reload();
  });
  reload();
}

std::pair<QString, QString> VideosSheet::statusOf(int count, const std::optional<std::string>& onAirName) {
  if (onAirName) return {"On air: " + QString::fromStdString(*onAirName), "red"};
  return {QString::number(count) + (count == 1 ? " video" : " videos"), ""};
}

void VideosSheet::setLoop(bool on) {
  AppSettings::shared().set({"ui", "videoMode"}, on ? "loop" : "back");
  Engine* e = Engine::shared();
  if (std::string id = videoOnAir(); e && !id.empty()) MediaGate::mediaCmd(*e, id, on ? "loop" : "take");
}

void VideosSheet::setHold(bool on) {
  bool wasLoop = videoMode() == "loop";
  AppSettings::shared().set({"ui", "videoMode"}, on ? "hold" : "back");
  Engine* e = Engine::shared();
  if (std::string id = videoOnAir(); e && !id.empty() && wasLoop) MediaGate::mediaCmd(*e, id, "take");
}

void VideosSheet::addPaths(const std::vector<std::string>& paths) {
  json list = AppSettings::shared().value({"ui", "videos"});
  if (!list.is_array()) list = json::array();
  for (const auto& path : paths) {
    bool known = false;
    for (const auto& e : list) known = known || (e.is_object() && pathOf(e) == path);
    if (!known) list.push_back({{"path", path}, {"name", std::filesystem::path(path).stem().string()}});
  }
  AppSettings::shared().set({"ui", "videos"}, list);
}

void VideosSheet::reload() {
  auto next = SourceActions::videos();
  auto& f = SourceFeature::shared();
  std::string onAir, onAirName;
  if (Engine* e = Engine::shared(); e && f.kind == "video" && f.onAir())
    if (auto spec = e->spec(f.src)) onAir = spec->path, onAirName = spec->name;
  transport_->id = onAir.empty() ? "" : f.src;
  bool same = next == entries && onAir == onAirPath_;
  if (!same) {
    entries = next;
    onAirPath_ = onAir;
    sel() = std::clamp(sel(), 0, std::max(0, int(entries.size()) - 1));
    update();
  }
  syncPicture();
  transport_->tick();
  auto [text, tone] = statusOf(int(entries.size()), onAir.empty() ? std::nullopt : std::optional(onAirName));
  if (status_->text != text || status_->tone != tone) {
    status_->text = text;
    status_->tone = tone;
    layoutChildren();
    status_->update();
  }
  // Both switches read one setting: turning one on shows the other off.
  std::string mode = videoMode();
  for (auto [toggle, on] : {std::pair{loop, mode == "loop"}, std::pair{hold, mode == "hold"}})
    if (toggle->on != on) {
      toggle->on = on;
      toggle->update();
    }
  bool anyOnAir = !videoOnAir().empty();
  if (stop->isHidden() == anyOnAir) stop->setVisible(anyOnAir);
}

bool VideosSheet::showsOnAir() const {
  return !onAirPath_.empty() && sel() >= 0 && sel() < int(entries.size()) && pathOf(entries[size_t(sel())]) == onAirPath_;
}

void VideosSheet::syncPicture() {
  bool none = entries.empty(), onAir = !none && showsOnAir();
  empty_->setVisible(none);
  for (QWidget* w : {static_cast<QWidget*>(live_), static_cast<QWidget*>(liveName_), static_cast<QWidget*>(transport_)}) w->setVisible(onAir);
  if (onAir) {
    const json& entry = entries[size_t(sel())];
    QString name = QString::fromStdString(entry.value("name", json("")).is_string() ? entry["name"].get<std::string>() : "");
    if (liveName_->fullText() != name) liveName_->setFullText(name);
  }
  std::string path = none ? "" : pathOf(entries[size_t(sel())]);
  if (preview_ && (none || preview_->path != path)) {
    // It may be inside its own button's handler: hidden now, freed on the next turn.
    preview_->pause();
    preview_->hide();
    preview_->deleteLater();
    preview_ = nullptr;
  }
  if (!none && !onAir && !path.empty() && !preview_) {
    const json& entry = entries[size_t(sel())];
    QString name = QString::fromStdString(entry.value("name", json("")).is_string() ? entry["name"].get<std::string>() : "");
    QPointer<VideosSheet> self(this);
    preview_ = new VideoPreview(path, name, [self](double from) {
      if (self) self->playFrom(from);
    }, this);
    layoutChildren();
    preview_->show();
  }
  if (preview_) {
    if (onAir) preview_->pause();
    preview_->setVisible(!onAir);
  }
}

void VideosSheet::playFrom(double seconds) {
  if (sel() < 0 || sel() >= int(entries.size())) return;
  SourceActions::playVideo(entries[size_t(sel())], seconds);
  reload();
}

double VideosSheet::rowsBottom() const { return loop->geometry().top() / zoom() - 8; }

QRectF VideosSheet::listArea() const {
  QRectF b = bounds();
  double x = kPicX + kPicW + 16;
  return {x, kTop, std::max(0.0, b.width() - x - 12), std::max(0.0, b.height() - kTop - 12)};
}

void VideosSheet::layoutChildren() {
  QRectF b = bounds();
  place(addButton_, {b.width() - 20 - addButton_->fitWidth(), 16, double(addButton_->fitWidth()), 30});
  double title = std::ceil(QFontMetricsF(KitFont::system(17, QFont::Bold)).horizontalAdvance("Videos"));
  place(status_, {20 + title + 12, 20, std::min(status_->naturalWidth(), 360.0), 22});
  double S = kPicW * 9 / 16;
  place(empty_, {kPicX, kTop, kPicW, 300});
  place(live_, {kPicX, kTop, kPicW, S});
  // Below the live monitor's fade strip, which lies on top of what is under the picture.
  place(liveName_, {kPicX, kTop + S + 40, kPicW, 20});
  place(transport_, {kPicX, kTop + S + 68, kPicW, 92});
  if (preview_) place(preview_, {kPicX, kTop, kPicW, VideoPreview::heightFor(kPicW)});
  // The switches at the foot of the list column, "Stop the video" at the foot of the picture.
  QRectF list = listArea();
  double y = list.bottom();
  for (SheetToggle* t : {hold, loop}) {
    double h = t->fitHeight(list.width()).value_or(48);
    y -= h;
    place(t, {list.left(), y, list.width(), h});
    y -= 8;
  }
  double sw = stop->sizeHint().width();
  place(stop, {kPicX, b.height() - 12 - 36, sw, 36});
}

int VideosSheet::rowAt(QPointF at) const {
  QRectF list = listArea();
  if (!list.contains(at) || at.y() > rowsBottom()) return -1;
  int i = int((at.y() - kTop) / kRow);
  return i < int(entries.size()) ? i : -1;
}

void VideosSheet::mousePressEvent(QMouseEvent* event) {
  int i = rowAt(toPoints(event->position()));
  if (i < 0) return;
  sel() = i;
  update();
  syncPicture();
}

void VideosSheet::mouseDoubleClickEvent(QMouseEvent* event) {
  int i = rowAt(toPoints(event->position()));
  if (i < 0) return;
  sel() = i;
  SourceActions::playVideo(entries[size_t(i)], 0);
  reload();
}

void VideosSheet::paint(QPainter& p) {
  FlatView::paint(p);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(KitFont::system(17, QFont::Bold));
  p.setPen(Theme::fg().now());
  p.drawText(QRectF(20, 16, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, "Videos");
  if (entries.empty()) return;
  QRectF list = listArea();
  for (size_t i = 0; i < entries.size(); ++i) {
    QRectF row(list.left(), kTop + kRow * double(i), list.width(), kRow - 4);
    if (row.bottom() > rowsBottom()) break;
    std::string path = pathOf(entries[i]);
    bool chosen = int(i) == sel(), onAir = !path.empty() && path == onAirPath_;
    if (chosen) p.fillPath(roundedPath(row, 10), Theme::s2().now());
    QRectF well(row.left() + 8, row.center().y() - 18, 64, 36);
    QPainterPath wellPath = roundedPath(well, 6);
    p.fillPath(wellPath, Theme::well().now());
    QImage poster = Posters::shared().poster(path);
    if (!poster.isNull()) {
      p.save();
      p.setClipPath(wellPath);
      QSizeF s = QSizeF(poster.size()).scaled(well.size(), Qt::KeepAspectRatioByExpanding);
      p.drawImage(QRectF(well.center().x() - s.width() / 2, well.center().y() - s.height() / 2, s.width(), s.height()), poster);
      p.restore();
    }
    if (onAir) {
      p.setPen(Qt::NoPen);
      p.setBrush(Theme::live().now());
      p.drawEllipse(QRectF(well.right() - 10, well.top() + 4, 6, 6));
    }
    QFont nameFont = KitFont::system(13, QFont::DemiBold);
    p.setFont(nameFont);
    p.setPen(Theme::fg().now());
    QRectF text(well.right() + 12, row.top() + 7, row.width() - 96, 18);
    QString name = QString::fromStdString(entries[i].value("name", json("")).is_string() ? entries[i]["name"].get<std::string>() : "");
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(nameFont).elidedText(name, Qt::ElideRight, text.width()));
    p.setFont(KitFont::system(11));
    p.setPen(onAir ? Theme::live().now() : Theme::mut().now());
    p.drawText(text.translated(0, 18), Qt::AlignLeft | Qt::AlignVCenter, onAir ? "Playing on air" : chosen ? "In the player" : "Click to choose");
  }
}
