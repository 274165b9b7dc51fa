// The picture checks of scripted runs: the window's snapshot with an open sheet composited into
// it, the camera-off card, the tooltip sample and the image loader compared with the pixel
// values known from its pictures' making. Each prints its line only once it has done what the
// line says.
#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Engine/Cards/CamOffPainter.h"
#include "Engine/Engine.h"
#include "Engine/Sources/ImageSource.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Files.h"
#include "Helpers/Num.h"
#include "Kit/Tooltips.h"
#include "Model/AppSettings.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Log/Log.h"
#include "Program/Shell/AppDelegate.h"
#include "Studio/Monitor/MonitorPace.h"
#include "Studio/Monitor/MonitorView.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/StudioSnapshot.h"

namespace {
// The studio view until it lands: the window's content (hosts and toasts are its children).
QWidget* studioContent(MainWindow* window) {
  if (!window) return nullptr;
  if (auto* c = qobject_cast<QWidget*>(window->property("vlContent").value<QObject*>())) return c;
  return window->centralWidget();
}

// The main window's window-modal dialog, else any visible window-modal window.
QWidget* openSheet(QWidget* main) {
  QWidget* other = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowModality() != Qt::WindowModal || w == main) continue;
    if (w->parentWidget() && w->parentWidget()->window() == main) return w;
    if (!other) other = w;
  }
  return other;
}

// A window snapshot holds pictures the engine rendered after it was asked for: it asks both
// monitors for a fresh picture and waits (3 s at most) until both have shown it, so a take just
// before is in it whatever the machine's speed.
void whenMonitorsFresh(std::function<void()> then, int64_t wanted = -1, double until = 0) {
  auto* studio = StudioView::shared();
  if (!studio || studio->view != "studio" || !studio->isVisible()) return then();
  double now = Clock::shared().now();
  if (wanted < 0) {
    MonitorPace::askFresh();
    wanted = MonitorView::shown + 2;
    until = now + 3;
  }
  if (MonitorView::shown >= wanted || now >= until) return then();
  Dispatch::after(0.02, [then = std::move(then), wanted, until]() mutable { whenMonitorsFresh(std::move(then), wanted, until); });
}

void snapshot(const std::string& path) {
  auto& app = AppDelegate::shared();
  QWidget* content = studioContent(app.window);
  if (!content) return;
  // The studio view draws its engine pictures into its own; before it exists, a grab of the content.
  auto* studio = StudioView::shared();
  bool ok = studio ? StudioSnapshot::write(*studio, path) : content->grab().toImage().save(QString::fromStdString(path), "PNG");
  Log::line((ok ? "snapshot: " : "snapshot failed: ") + path);
  if (ok) app.addSheetToSnapshot(path);
}

// A region of a fixture picture and the sRGB colour it was made with.
struct KnownRegion {
  QRect rect;
  int rgb[3];
};

// The array under `key`, of any elements; empty when it is missing or not an array.
json arrayAt(const json& d, const char* key) {
  auto it = d.is_object() ? d.find(key) : d.end();
  return d.is_object() && it != d.end() && it->is_array() ? *it : json::array();
}

// A whole number from a known-pixels file, within [lo, hi].
std::optional<int> whole(const json& v, int lo, int hi) {
  if (!v.is_number()) return std::nullopt;
  auto n = Num::within(v.get<double>(), lo, hi);
  auto i = n ? Num::toInt(*n) : std::nullopt;
  return i && double(*i) == *n ? std::optional<int>(int(*i)) : std::nullopt;
}

// The regions of a known-pixels file inside a picture of `size`; none when one is malformed.
std::optional<std::vector<KnownRegion>> knownRegions(const json& list, QSize size) {
  if (!list.is_array() || list.empty()) return std::nullopt;
  std::vector<KnownRegion> out;
  for (const json& r : list) {
    json rect = arrayAt(r, "rect"), rgb = arrayAt(r, "rgb");
    if (rect.size() != 4 || rgb.size() != 3) return std::nullopt;
    auto x = whole(rect[0], 0, size.width() - 1), y = whole(rect[1], 0, size.height() - 1);
    auto w = whole(rect[2], 1, size.width()), h = whole(rect[3], 1, size.height());
    if (!x || !y || !w || !h || *x + *w > size.width() || *y + *h > size.height()) return std::nullopt;
    KnownRegion k{QRect(*x, *y, *w, *h), {}};
    for (int c = 0; c < 3; ++c) {
      auto v = whole(rgb[c], 0, 255);
      if (!v) return std::nullopt;
      k.rgb[c] = *v;
    }
    out.push_back(k);
  }
  return out;
}

// "image-load: <name> <w>x<h> fmt <GL internal format> mean <m> max <d>": the picture's texture
// read back and compared, channel by channel, with the colours it was made with.
void reportLoad(const std::string& name, ImageSource& source, QSize made, const std::vector<KnownRegion>& regions) {
  source.update(0);
  TexturePtr texture = source.texture();
  if (!texture) return Log::line("image-load: " + name + " could not load");
  if (texture->width() != made.width() || texture->height() != made.height())
    return Log::line("image-load: " + name + " size " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                     ", made " + std::to_string(made.width()) + "x" + std::to_string(made.height()));
  std::vector<uint8_t> px = texture->readBGRA();
  if (px.empty()) return Log::line("image-load: " + name + " could not be read back");
  double sum = 0;
  int most = 0;
  size_t values = 0;
  for (const KnownRegion& k : regions)
    for (int y = k.rect.top(); y <= k.rect.bottom(); ++y)
      for (int x = k.rect.left(); x <= k.rect.right(); ++x) {
        const uint8_t* p = &px[(size_t(y) * size_t(made.width()) + size_t(x)) * 4];
        const int got[3] = {p[2], p[1], p[0]};
        for (int c = 0; c < 3; ++c) {
          int d = std::abs(got[c] - k.rgb[c]);
          sum += d;
          most = std::max(most, d);
          ++values;
        }
      }
  char line[512];
  std::snprintf(line, sizeof line, "image-load: %s %dx%d fmt %d mean %.3f max %d", name.c_str(), texture->width(), texture->height(),
                texture->internalFormat(), sum / double(values), most);
  Log::line(line);
}

struct LoadRun {
  std::string name;
  std::shared_ptr<ImageSource> source;
};

// Reports every picture once all are decoded, or 10 s after the start whatever they are.
void reportWhenDecoded(std::shared_ptr<std::vector<LoadRun>> runs, QSize made, std::vector<KnownRegion> regions, double until) {
  bool waiting = std::any_of(runs->begin(), runs->end(), [](const LoadRun& r) { return !r.source->decoded(); });
  if (waiting && Clock::shared().now() < until) {
    Dispatch::after(0.05, [runs, made, regions, until] { reportWhenDecoded(runs, made, regions, until); });
    return;
  }
  for (const LoadRun& r : *runs) reportLoad(r.name, *r.source, made, regions);
}

// --image-load-test <known.json>: each picture the file lists (beside it) goes the way a show's
// picture goes (decoded off the main thread, turned upright, made sRGB, uploaded to a texture),
// and is compared with the pixel values known from its making, never with another decode.
void imageLoadTest(const std::string& knownFile) {
  auto text = Files::read(knownFile, 1u << 20);
  json known = text ? json::parse(*text, nullptr, false) : json();
  json size = arrayAt(known, "size");
  auto w = size.size() == 2 ? whole(size[0], 1, 16384) : std::nullopt;
  auto h = size.size() == 2 ? whole(size[1], 1, 16384) : std::nullopt;
  auto regions = w && h ? knownRegions(Dictionary::arr(known, "regions"), QSize(*w, *h)) : std::nullopt;
  json pictures = arrayAt(known, "pictures");
  if (!regions || pictures.empty()) return Log::line("image-load: " + knownFile + " holds no known pixels");
  auto runs = std::make_shared<std::vector<LoadRun>>();
  for (const json& p : pictures) {
    if (!p.is_string()) continue;
    Source source;
    source.type = "image";
    source.name = source.id = p.get<std::string>();
    source.path = Files::join(Files::folderOf(knownFile), source.name);
    runs->push_back({source.name, std::make_shared<ImageSource>(source)});
  }
  reportWhenDecoded(runs, QSize(*w, *h), *regions, Clock::shared().now() + 10);
}

void camOffCard(const std::string& path) {
  json pic = AppSettings::shared().ui("offPic");
  if (!pic.is_object()) pic = json::object();
  auto text = [&](const char* key, const std::string& def) { return pic.contains(key) && pic[key].is_string() ? pic[key].get<std::string>() : def; };
  CamOffCard card{.name = "You", .color = "#ffb88a", .image = text("path", ""), .style = text("style", "photo")};
  QImage picture = CamOffPainter::testImage(card);
  if (picture.isNull() || !picture.save(QString::fromStdString(path), "PNG")) return;
  Log::line("camoff-card: " + path + " " + card.style);
}
}  // namespace

void AppDelegate::addSheetToSnapshot(const std::string& path) {
  QWidget* content = studioContent(window);
  QWidget* sheet = openSheet(window);
  if (!content || !sheet) return;
  QImage base(QString::fromStdString(path));
  QImage sheetPicture = sheet->grab().toImage();
  if (base.isNull() || sheetPicture.isNull()) return;
  QImage out(content->width() * 2, content->height() * 2, QImage::Format_ARGB32_Premultiplied);
  bool added = false;
  if (!out.isNull()) {
    out.fill(Qt::transparent);
    {
      QPainter p(&out);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.scale(2, 2);
      p.drawImage(QRectF(0, 0, content->width(), content->height()), base);
      QPoint at = sheet->geometry().topLeft() - content->mapToGlobal(QPoint(0, 0));
      p.drawImage(QRectF(at, sheet->size()), sheetPicture);
    }
    added = out.save(QString::fromStdString(path), "PNG");
  }
  Log::line(added ? "snapshot: added the attached sheet (" + std::to_string(sheet->width()) + "×" + std::to_string(sheet->height()) + ")"
                  : std::string("snapshot: could not add the sheet"));
}

void AppDelegate::pictureChecks() {
  const auto& args = Args::all();
  if (auto shot = LaunchSwitches::snapshot(args)) Dispatch::after(std::max(0.0, shot->delay), [path = shot->path] { whenMonitorsFresh([path] { snapshot(path); }); });
  if (!DataRoot::isTest()) return;
  if (auto path = LaunchSwitches::value(args, "--camoff-card")) Dispatch::after(1.0, [path = *path] { camOffCard(path); });
  if (auto path = LaunchSwitches::value(args, "--tip-test")) {
    Dispatch::after(1.0, [path = *path] {
      bool ok = Tooltips::testPicture(QString::fromStdString(path));
      Log::line((ok ? "tip-test: " : "tip-test: could not write ") + path);
    });
  }
  if (LaunchSwitches::has(args, "--image-load-test")) {
    auto file = LaunchSwitches::value(args, "--image-load-test");
    if (!file || file->rfind("--", 0) == 0) Log::line("image-load: --image-load-test needs a file of known pixels");
    else Dispatch::after(1.0, [file = *file] { imageLoadTest(file); });
  }
}
