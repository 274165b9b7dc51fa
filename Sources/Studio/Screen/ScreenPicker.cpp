#include "Studio/Screen/ScreenPicker.h"

#include <unistd.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <set>

#include "Helpers/Text.h"
#include "Platform/ScreenCapture/PortalScreenCast.h"

namespace {
constexpr size_t kNameLength = 40;
}

ScreenPicker& ScreenPicker::shared() {
  static ScreenPicker picker;
  return picker;
}

std::string ScreenPicker::displayName(uint32_t id, const std::vector<ScreenCapture::Display>& displays) {
  for (const auto& d : displays)
    if (d.id == id && !d.name.empty()) return Text::cut(d.name, kNameLength);
  return "Screen";
}

ScreenPicker::Picked ScreenPicker::describe(const Choice& c, const std::vector<ScreenCapture::Display>& displays) {
  using json = nlohmann::json;
  switch (c.kind) {
    case Choice::Kind::window: {
      const auto& w = c.window;
      std::string name = !w.title.empty() ? w.title : !w.app.empty() ? w.app : "Window";
      return {Text::cut(name, kNameLength), json{{"kind", "window"}, {"app", w.app}, {"title", w.title}}};
    }
    case Choice::Kind::app:
      return {Text::cut(c.window.app.empty() ? "App" : c.window.app, kNameLength), json{{"kind", "app"}, {"app", c.window.app}}};
    case Choice::Kind::display:
    default:
      return {displayName(c.display.id, displays), json{{"kind", "display"}, {"displayId", c.display.id}}};
  }
}

std::vector<ScreenPicker::Choice> ScreenPicker::choices(const std::vector<ScreenCapture::Display>& displays,
                                                        const std::vector<ScreenCapture::Window>& windows, uint32_t ownPid) {
  std::vector<Choice> out;
  for (const auto& d : displays) out.push_back({Choice::Kind::display, d, {}});
  std::vector<ScreenCapture::Window> others;
  for (const auto& w : windows)
    if (!ownPid || w.pid != ownPid) others.push_back(w);
  for (const auto& w : others) out.push_back({Choice::Kind::window, {}, w});
  std::set<std::string> apps;
  for (const auto& w : others)
    if (!w.app.empty() && apps.insert(w.app).second) out.push_back({Choice::Kind::app, {}, w});
  return out;
}

void ScreenPicker::pick(Done done) {
  done_ = std::move(done);  // an earlier caller that has not heard back never will
  if (dialog_) {
    dialog_->raise();
    return;
  }
  const bool portal = ScreenCapture::portalSession();
  if (portal) {
    // The desktop's own chooser picks the content when the source starts: only its kind here.
    displays_.clear();
    shown_ = {{Choice::Kind::display, {}, {}}, {Choice::Kind::window, {}, {}}};
  } else {
    displays_ = ScreenCapture::displays();
    shown_ = choices(displays_, ScreenCapture::windows(), static_cast<uint32_t>(::getpid()));
  }
  auto* d = new QDialog;
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowTitle("Choose a screen or window");
  d->resize(420, 360);
  list_ = new QListWidget(d);
  list_->setGeometry(12, 12, 396, 290);
  for (const Choice& c : shown_) {
    const char* kind = c.kind == Choice::Kind::display ? "Display" : c.kind == Choice::Kind::window ? "Window" : "App";
    QString text = portal ? (c.kind == Choice::Kind::display ? "A whole screen (the desktop asks which)" : "One window (the desktop asks which)")
                          : QString::fromUtf8(kind) + " \u00b7 " + QString::fromStdString(describe(c, displays_).name);
    auto* item = new QListWidgetItem(text, list_);
    item->setToolTip(item->text());
  }
  if (!shown_.empty()) list_->setCurrentRow(0);
  auto* cancel = new QPushButton("Cancel", d);
  auto* share = new QPushButton("Share", d);
  cancel->setGeometry(216, 314, 90, 32);
  share->setGeometry(318, 314, 90, 32);
  share->setDefault(true);
  share->setEnabled(!shown_.empty());
  QObject::connect(share, &QPushButton::clicked, d, [this] { answer(list_->currentRow()); });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, d, [this] { answer(list_->currentRow()); });
  QObject::connect(cancel, &QPushButton::clicked, d, [this] { answer(-1); });
  QObject::connect(d, &QDialog::rejected, d, [this] { finish(std::nullopt); });
  dialog_ = d;
  d->open();
}

void ScreenPicker::answer(int row) {
  std::optional<Picked> picked;
  if (row >= 0 && row < static_cast<int>(shown_.size())) picked = describe(shown_[size_t(row)], displays_);
  finish(std::move(picked));
}

void ScreenPicker::finish(std::optional<Picked> picked) {
  Done done = std::exchange(done_, [](std::optional<Picked>) {});
  if (QDialog* d = dialog_) {
    dialog_ = nullptr;
    QObject::disconnect(d, &QDialog::rejected, nullptr, nullptr);
    d->close();
  }
  done(std::move(picked));
}
