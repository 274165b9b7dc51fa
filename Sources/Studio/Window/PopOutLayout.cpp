#include "Studio/Window/PopOutLayout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Window/MixerWindow.h"
#include "Studio/Window/ScenesPopOut.h"
#include "Studio/Window/StudioView.h"

namespace PopOutLayout {
namespace {
// Saves a window's frame 0.5 s after its last move or resize; goes with the window.
class Tracker : public QObject {
 public:
  Tracker(QWidget* window, std::string key) : QObject(window), window_(window), key_(std::move(key)) { window->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
      QPointer<QWidget> w(window_);
      timer_.once(0.5, [w, key = key_] {
        if (w && w->isVisible()) remember(w, key);
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  std::string key_;
  Timer timer_;
};

void testHooks() {
  if (!DataRoot::isTest()) return;
  if (auto size = Args::value("--scene-size")) Dispatch::after(0.8, [name = *size] { ScenesPopOut::setSceneSize(name); });
  if (Args::has("--mixer-closed"))
    Dispatch::after(0.8, [] {
      if (auto* v = StudioView::shared(); v && v->mixerShown) v->toggleMixer();
    });
  if (Args::has("--scenes-popout")) Dispatch::after(1.2, [] { ScenesPopOut::detach(); });
  if (auto path = Args::value("--popout-snapshot"))
    Dispatch::after(4.5, [path = *path] {
      if (!ScenesPopOut::window()) return Log::line("popout-snapshot: Scenes is not detached");
      bool ok = ScenesPopOut::snapshot(path);
      Log::line((ok ? "popout-snapshot: " : "popout-snapshot failed: ") + path);
    });
}

void restore() {
  if (DataRoot::isTest() && !Args::has("--popout-restore")) return;
  json out = get("mixerOut");
  if (!out.is_boolean() || !out.get<bool>()) return;
  auto* studio = StudioView::shared();
  if (!studio || !studio->mixerShown) return;
  MixerWindow::detach(*studio);
}
}  // namespace

json get(const std::string& key) {
  json layout = AppSettings::shared().ui("studioLayout");
  if (!layout.is_object()) return nullptr;
  auto it = layout.find(key);
  return it == layout.end() ? json(nullptr) : *it;
}

void set(const std::string& key, const json& value) {
  json layout = AppSettings::shared().ui("studioLayout");
  if (!layout.is_object()) layout = json::object();
  layout[key] = value;
  AppSettings::shared().set({"ui", "studioLayout"}, layout);
}

std::string frameText(const QRect& f) {
  return "{{" + std::to_string(f.x()) + ", " + std::to_string(f.y()) + "}, {" + std::to_string(f.width()) + ", " +
         std::to_string(f.height()) + "}}";
}

std::optional<QRect> parseFrame(const std::string& text) {
  static const QRegularExpression shape(R"(^\s*\{\s*\{([^,{}]+),([^,{}]+)\}\s*,\s*\{([^,{}]+),([^,{}]+)\}\s*\}\s*$)");
  auto m = shape.match(QString::fromStdString(text));
  if (!m.hasMatch()) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = m.captured(i + 1).trimmed().toDouble(&ok);
    // Beyond any screen: also keeps the conversion to int defined.
    if (!ok || !std::isfinite(v[i]) || std::abs(v[i]) > 1e6) return std::nullopt;
  }
  if (v[2] < 0 || v[3] < 0) return std::nullopt;
  return QRect(int(std::lround(v[0])), int(std::lround(v[1])), int(std::lround(v[2])), int(std::lround(v[3])));
}

std::optional<QRect> usable(const std::optional<QRect>& frame, QSize minimum, const std::vector<QRect>& screens, bool whole) {
  if (!frame || frame->width() < minimum.width() || frame->height() < minimum.height()) return std::nullopt;
  QRect titleBar(frame->x(), frame->y(), frame->width(), std::min(30, frame->height()));
  for (const QRect& s : screens)
    if (whole ? s.contains(*frame) : s.intersects(titleBar)) return frame;
  return std::nullopt;
}

void place(QWidget* window, const std::string& key, QWidget* near, QSize size) {
  QScreen* screen = near ? near->screen() : nullptr;
  std::vector<QRect> screens;
  if (DataRoot::isTest()) {
    if (screen) screens.push_back(screen->availableGeometry());
  } else {
    for (QScreen* s : QGuiApplication::screens()) screens.push_back(s->availableGeometry());
  }
  json text = get(key);
  auto frame = usable(text.is_string() ? parseFrame(text.get<std::string>()) : std::nullopt, window->minimumSize(), screens,
                      DataRoot::isTest());
  if (frame) return window->setGeometry(*frame);
  window->resize(size);
  if (!screen) return;
  QRect area = screen->availableGeometry();
  window->move(area.x() + (area.width() - size.width()) / 2, area.bottom() + 1 - 40 - size.height());
}

void track(QWidget* window, const std::string& key) { new Tracker(window, key); }

void remember(QWidget* window, const std::string& key) { set(key, frameText(window->geometry())); }

void restoreSoon() {
  Dispatch::after(0.4, [] {
    restore();
    testHooks();
  });
}
}  // namespace PopOutLayout
