#include "Studio/Run/RunSheet.h"

#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "Helpers/Dictionary.h"
#include "Kit/GfxSheet.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/RunMenuItem.h"
#include "Kit/SXLabel.h"
#include "Kit/SelectView.h"
#include "Kit/ShButton.h"
#include "Kit/ShEmpty.h"
#include "Kit/ShH4.h"
#include "Kit/SmallButton.h"
#include "Studio/Run/RunOfShow.h"
#include "Studio/Run/RunSheetViews.h"

namespace RunSheet {
namespace {
const PillSelect::Options kMinutes = {{"0", "Until Next"}, {"5", "5 min"}, {"10", "10 min"}, {"15", "15 min"}, {"30", "30 min"}, {"60", "1 hour"}};

void edited(const std::function<void(json&)>& change) {
  json list = RunOfShow::steps();
  change(list);
  RunOfShow::save(list);
}

QWidget* card(int i, const json& step, int idx, int count) {
  bool running = idx >= 0, now = i == idx, done = running && i < idx;
  auto* c = new RunCard;
  if (now) {
    c->setFill(Token{QColor(255, 55, 95, 31), QColor(255, 55, 95, 31)});
    c->setBorder(Token{QColor(255, 55, 95, 153), QColor(255, 55, 95, 153)});
  } else {
    c->setFill(Token{QColor(255, 255, 255, 10), QColor(0, 0, 0, 8)});
    c->setBorder(Token{QColor(255, 255, 255, 20), QColor(0, 0, 0, 26)});
  }
  if (done) c->setOpacity(0.5);
  auto l = RunOfShow::label(step);
  std::string kind = Dictionary::str(step, "kind");
  c->parts = {new RunBadge(QString::number(i + 1), c), new RunIconTile(QString::fromStdString(l.icon), QString::fromStdString(kind), c),
              label(QString::fromStdString(l.title), KitFont::system(13, QFont::DemiBold), Theme::fg()),
              label(QString::fromStdString(l.sub), KitFont::system(12), Theme::mut())};
  c->parts[2]->setParent(c);
  c->parts[3]->setParent(c);
  if (kind == "live" || std::find(RunOfShow::cueKinds.begin(), RunOfShow::cueKinds.end(), kind) != RunOfShow::cueKinds.end()) {
    QString value = QString::number(RunOfShow::wholeMinutes(step));
    c->right.push_back(new PillSelect(kMinutes, value, [i](const QString& v) {
      edited([&](json& list) {
        if (i >= int(list.size())) return;
        bool ok = false;
        double m = v.toDouble(&ok);
        if (ok) list[size_t(i)]["minutes"] = m;
        else list[size_t(i)].erase("minutes");
      });
    }, c));
  }
  if (!running) {
    auto button = [&](const QString& t, bool on, std::function<void()> act) {
      auto* b = new SmallButton(t, SmallButton::Kind::plain, {}, std::move(act), c);
      b->buttonHeight = 28;
      b->setEnabled(on);
      c->right.push_back(b);
    };
    button("↑", i > 0, [i] { edited([&](json& l) { if (i > 0 && i < int(l.size())) std::swap(l[size_t(i)], l[size_t(i - 1)]); }); });
    button("↓", i < count - 1, [i] { edited([&](json& l) { if (i + 1 < int(l.size())) std::swap(l[size_t(i)], l[size_t(i + 1)]); }); });
    button("✕", true, [i] { edited([&](json& l) { if (i < int(l.size())) l.erase(size_t(i)); }); });
  }
  return c;
}

void addCountdown() {
  // The countdown designer lands with the countdown source; until then the step carries the
  // designer's starting settings.
  edited([](json& l) {
    l.push_back(json{{"kind", "countdown"}, {"spec", {{"title", "Starting soon"}, {"minutes", 5}, {"mode", "timer"}}}});
  });
}
}  // namespace

QPointer<GfxSheet>& sheet() {
  static QPointer<GfxSheet> s;
  return s;
}

void open() {
  auto* s = new GfxSheet("list.bullet", GfxSheet::Tone::blue, "Run of show",
                         "Your programme, step by step. Press Start and it plays by itself: a countdown, then your video, then you live.");
  sheet() = s;
  s->present();
  render();
}

void addVideo() {
  auto* menu = new QMenu;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* other = new RunMenuItem("Another file…", [] {
    auto* dialog = new QFileDialog(nullptr, "Choose a video", {}, "Videos (*.mp4 *.mov *.m4v *.mkv *.webm *.mpg *.mpeg)");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, [](const QString& file) {
      edited([&](json& l) {
        l.push_back(json{{"kind", "video"}, {"name", QFileInfo(file).completeBaseName().toStdString()}, {"path", file.toStdString()}});
      });
    });
    dialog->open();
  }, menu);
  menu->addAction(other);
  menu->popup(QCursor::pos());
}

void render() {
  GfxSheet* s = sheet();
  if (!s || !s->window()) return;
  json list = RunOfShow::steps();
  int idx = RunOfShow::state().idx, count = int(list.size());
  bool running = idx >= 0;
  if (running) s->setStatus(std::pair<QString, QString>{"Step " + QString::number(idx + 1) + " of " + QString::number(count), "red"});
  else if (count > 0) s->setStatus(std::pair<QString, QString>{QString::number(count) + " steps ready", ""});
  else s->setStatus(std::pair<QString, QString>{"Empty", ""});
  std::vector<QWidget*> side;
  for (int i = 0; i < count; ++i) {
    side.push_back(card(i, list[size_t(i)], idx, count));
    if (i + 1 < count) side.push_back(new RunArrow);
  }
  if (count == 0)
    side.push_back(new ShEmpty("list.bullet", "Build your programme", "Add steps below. For example: a 5-minute countdown, your welcome video, then you live."));
  if (!running) {
    side.push_back(new ShH4("Add a step"));
    auto* row = new AddRow;
    new AddStep("Countdown", "A designed “Starting soon”", "timer", [] { addCountdown(); }, row);
    new AddStep("Video", "An intro or announcement", "clapper", [] { addVideo(); }, row);
    new AddStep("Live", "You and your guests", "video", [] { edited([](json& l) { l.push_back(json{{"kind", "live"}, {"minutes", 0}}); }); }, row);
    side.push_back(row);
  }
  QPointer<GfxSheet> weak(s);
  auto close = [weak] {
    if (weak) weak->closeSheet();
  };
  std::vector<QWidget*> foot;
  if (!running) {
    if (count > 0) {
      auto* clear = new ShButton("Clear all", ShButton::Kind::ghost, [] { RunOfShow::save(json::array()); });
      foot.push_back(clear);
    }
    foot.push_back(new Spacer);
    foot.push_back(new ShButton("Done", ShButton::Kind::plain, close));
    foot.push_back(new ShButton("Start", ShButton::Kind::primary, [close] {
      RunOfShow::clearLeftovers();
      RunOfShow::step(0);
      close();
    }, "play"));
  } else {
    foot.push_back(new ShButton("Stop", ShButton::Kind::danger, [] { RunOfShow::stop(false); }, "stop"));
    foot.push_back(new Spacer);
    foot.push_back(new ShButton("Done", ShButton::Kind::plain, close));
    foot.push_back(new ShButton("Next step", ShButton::Kind::primary, [] {
      if (RunOfShow::state().idx >= 0) RunOfShow::step(RunOfShow::state().idx + 1);
    }));
  }
  s->set({}, side, foot);
}
}  // namespace RunSheet
