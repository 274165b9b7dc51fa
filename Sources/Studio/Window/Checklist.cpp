#include "Studio/Window/Checklist.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/QelIconButton.h"
#include "Kit/QelIcon.h"
#include "Kit/SXButton.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Output/Output.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/AddSource/AddSourcePop.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Studio/Toolbar/StudioToolbar.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/ViewGlide.h"

namespace {
QFont titleFont() { return KitFont::spaced(KitFont::system(13, QFont::Bold), -0.1); }
QFont chipFont() { return KitFont::monoDigits(11, QFont::DemiBold); }
const QString title = "Getting started";

bool flag(const json& flags, const char* key) {
  auto it = flags.find(key);
  return it != flags.end() && it->is_boolean() && it->get<bool>();
}

// The add-source popover hangs under the sources card's add button, so it opens once the card
// has slid in (1 s at most), never beside a card still on its way.
void openAddSource(QPointer<StudioView> studio, int waits = 20) {
  auto* sources = studio ? qobject_cast<SourcesPanel*>(studio->panelViews["sources"].data()) : nullptr;
  if (!sources || !sources->isVisible()) return;
  if (waits > 0 && studio->glide && studio->glide->running(sources)) {
    Dispatch::after(0.05, [studio, waits] { openAddSource(studio, waits - 1); });
    return;
  }
  AddSourcePop::show(sources->add);
}
}  // namespace

bool& Checklist::forced() {
  static bool f = Args::has("--checklist");
  return f;
}

json& Checklist::forcedFlags() {
  static json flags = {{"min", Args::value("--checklist").value_or("") == "min"}};
  return flags;
}

std::function<int()>& Checklist::sourceCount() {
  static std::function<int()> count = [] {
    Engine* e = Engine::shared();
    return e ? int(e->studio.sources.size()) : 0;
  };
  return count;
}

Hook<void()>& Checklist::openDestinations() {
  static Hook<void()> fn;
  return fn;
}

bool Checklist::destinationReady(const Destination& d) {
  if (!d.enabled) return false;
  if (d.hasKey) return true;
  const Platform& p = Platforms::info(d.platform);
  return p.manual && p.preset.empty() && !d.url.empty();
}

std::array<bool, 3> Checklist::judge(const Facts& f) {
  bool source = f.sources > 0 || (f.running && f.relays > 0);
  bool dest = std::any_of(f.destinations.begin(), f.destinations.end(), destinationReady);
  return {source, dest, f.wentLive};
}

QString Checklist::chip(const std::vector<Step>& steps) {
  int done = int(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.done; }));
  return QString::number(done) + " of 3";
}

Checklist::Checklist(StudioView* studio) : FlatView(Theme::s1(), 12, studio), studio_(studio), timer_(std::make_unique<Timer>()) {
  setObjectName("checklist");
  setBorder(Theme::line2());
  setShadow([] { return std::optional<Theme::Shadow>(Theme::Shadow{Theme::isLight() ? QColor(0, 0, 0, 36) : QColor(0, 0, 0, 115),
                                                                    Theme::isLight() ? 15.0 : 25.0, 18}); });
  header = new HoverRow(
      [this] {
        setFlag("min", !flag(flags(), "min"));
        refresh();
      },
      [this](QPainter& p, const QRectF& r, bool) {
        QFont tf = titleFont(), cf = chipFont();
        double tw = std::ceil(QFontMetricsF(tf).horizontalAdvance(title));
        p.setFont(tf);
        p.setPen(Theme::fg().now());
        p.drawText(QRectF(12, r.y(), tw + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
        QString c = chip(steps_);
        QFontMetricsF cm(cf);
        QRectF pill(12 + tw + 8, r.center().y() - (cm.height() + 4) / 2, cm.horizontalAdvance(c) + 12, cm.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::acc().now(0.14));
        p.drawRoundedRect(pill, 6, 6);
        p.setFont(cf);
        p.setPen(Theme::acc().now());
        p.drawText(pill.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, c);
      },
      this);
  header->hoverFill = Token{Qt::transparent, Qt::transparent};
  closeBtn = new SXButton("", "xmark", SXButton::Style::iconSmall, KitFont::system(12, QFont::DemiBold), 8,
                          [this] {
                            setFlag("hidden", true);
                            refresh();
                          },
                          this);
  closeBtn->setToolTip("Hide the checklist");
  closeBtn->setAccessibleName("Hide the checklist");
  hide();
  QPointer<Checklist> self(this);
  timer_->repeat(1.0, [self] {
    if (self) self->refresh();
  });
  Dispatch::main([self] {
    if (self) self->refresh();
  });
}

Checklist::~Checklist() = default;

json Checklist::flags() const {
  if (forced()) return forcedFlags();
  json v = AppSettings::shared().value({"checklist"});
  return v.is_object() ? v : json::object();
}

void Checklist::setFlag(const std::string& key, bool value) {
  if (forced()) forcedFlags()[key] = value;
  else AppSettings::shared().set({"checklist", key}, value);
}

std::vector<Checklist::Step> Checklist::makeSteps() {
  Output& out = Output::shared();
  Facts f{sourceCount()(), out.running, int(out.relays().order().size()), OutputSettings::shared().destinations,
          flag(flags(), "wentLive")};
  auto done = judge(f);
  QPointer<StudioView> studio = studio_;
  return {
      {"source", "Add a source", "A camera, screen, guest or image", done[0],
       [studio] {
         if (!studio) return;
         studio->showView("studio");
         if (studio->shownPanel != std::optional<std::string>("sources")) studio->openPanel("sources");
         Dispatch::after(0, [studio] { openAddSource(studio); });
       }},
      {"dest", "Add a destination", "YouTube, Facebook, Twitch or any RTMP server", done[1],
       [] {
         if (openDestinations()) openDestinations()();
       },
       [] { return bool(openDestinations()); }, "Arrives with the settings drawer"},
      {"live", "Go live", "Check everything, then press Go live", done[2],
       [studio] {
         if (studio && studio->toolbar) studio->toolbar->goLiveClick();
       }},
  };
}

void Checklist::stop() {
  timer_->stop();
  hide();
  if (studio_) studio_->coverScenes();
  deleteLater();
}

void Checklist::refresh() {
  if (!studio_) return;
  if (flag(flags(), "hidden")) return stop();
  if (!Output::shared().relays().order().empty() && !flag(flags(), "wentLive")) setFlag("wentLive", true);
  std::vector<Step> steps = makeSteps();
  bool pending = std::any_of(steps.begin(), steps.end(), [](const Step& s) { return !s.done; });
  if (!pending && !forced()) {
    setFlag("hidden", true);
    Toast::show("You are all set. Enjoy Varnlight!", Toast::Kind::guess);
    return stop();
  }
  // A dialog or a sheet over the window hides the card until it closes.
  QWidget* modal = ModalHost::current();
  if (!modal) modal = ModalOverlay::current();
  setVisible(!modal);
  if (modal && modal->parentWidget() == studio_) stackUnder(modal);
  else raise();
  bool collapsed = flag(flags(), "min");
  std::string key = std::to_string(steps[0].done) + std::to_string(steps[1].done) + std::to_string(steps[2].done) + (collapsed ? "m" : "");
  steps_ = std::move(steps);
  if (key != key_) {
    key_ = key;
    rebuildRows(collapsed);
    header->update();
  }
  place();
}

void Checklist::rebuildRows(bool collapsed) {
  for (HoverRow* r : rows_) r->deleteLater();
  rows_.clear();
  if (collapsed) return;
  for (size_t i = 0; i < steps_.size(); ++i) {
    const Step step = steps_[i];
    auto draw = [step, i](QPainter& p, const QRectF& r, bool) {
      QRectF mark(6, 8, 20, 20);
      p.setRenderHint(QPainter::Antialiasing);
      if (step.done) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::ok().now());
        p.drawEllipse(mark);
        QelIcon::drawSymbol(p, "checkmark", mark.center(), 9, Theme::isLight() ? QColor(Qt::white) : QColor(4, 20, 11), 2.5);
      } else {
        p.setPen(QPen(Theme::tick().now(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setFont(KitFont::monoDigits(11, QFont::Bold));
        p.setPen(Theme::fg().now());
        p.drawText(mark, Qt::AlignCenter, QString::number(i + 1));
      }
      double w = std::max(0.0, r.width() - 42);
      QFont lf = KitFont::spaced(KitFont::system(13, QFont::Bold), -0.1);
      lf.setStrikeOut(step.done);
      p.setFont(lf);
      p.setPen(step.done ? Theme::fg().now(0.55) : Theme::fg().now());
      QString label = QFontMetricsF(lf).elidedText(QString::fromStdString(step.label), Qt::ElideRight, w);
      p.drawText(QRectF(36, 16 - 9, w, 18), Qt::AlignLeft | Qt::AlignVCenter, label);
      QFont hf = KitFont::spaced(KitFont::system(11), -0.1);
      p.setFont(hf);
      p.setPen(Theme::mut().now());
      QString help = QFontMetricsF(hf).elidedText(QString::fromStdString(step.help), Qt::ElideRight, w);
      p.drawText(QRectF(36, 32 - 8, w, 16), Qt::AlignLeft | Qt::AlignVCenter, help);
    };
    auto* row = new HoverRow(step.done ? std::function<void()>() : step.run, draw, this);
    row->setObjectName(QString::fromStdString(step.key));
    row->radius = 8;
    row->hoverFill = step.done ? Token{Qt::transparent, Qt::transparent} : Theme::s2();
    row->setEnabled(!step.done);
    if (!step.done && step.ready) row->waitFor(step.ready, step.waiting);
    row->show();
    rows_.push_back(row);
  }
}

void Checklist::place() {
  auto* host = qobject_cast<KitView*>(parentWidget());
  if (!host) return;
  double H = host->bounds().height();
  double width, height;
  if (!rows_.empty()) {
    width = 270;
    height = 46 * double(rows_.size()) + 48;
  } else {
    height = 40;
    double tw = QFontMetricsF(titleFont()).horizontalAdvance(title);
    double cw = QFontMetricsF(chipFont()).horizontalAdvance(chip(steps_));
    width = std::ceil(tw + 12 + 8 + (cw + 12) + 8 + 20 + 12);
  }
  QRectF frame(16, H - 16 - height, width, height);
  host->place(this, frame);
  KitView::place(header, QRectF(0, 0, width, 40));
  KitView::place(closeBtn, QRectF(width - 32, 10, 20, 20));
  for (size_t i = 0; i < rows_.size(); ++i) KitView::place(rows_[i], QRectF(6, 40 + 46 * double(i), width - 12, 46));
  closeBtn->raise();
  if (studio_) studio_->coverScenes();
}
