// The picture checks of scripted runs: the window's snapshot with an open sheet composited into
// it, the camera-off card, the tooltip sample and the image loader compared with a plain decode
// on the GPU. Each prints its line only once it has done what the line says.
#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <cmath>
#include <cstdio>

#include "App/LaunchSwitches.h"
#include "Engine/Cards/CamOffPainter.h"
#include "Engine/Engine.h"
#include "Engine/Sources/ImageSource.h"
#include "Helpers/Args.h"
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

// The bytes of a picture uploaded to the GPU and read back (BGRA, rows packed).
std::vector<uint8_t> throughGpu(const QImage& picture) {
  QImage bgra = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  auto texture = GpuTexture::make(bgra.width(), bgra.height());
  if (!texture) return {};
  texture->upload(bgra.constBits(), int(bgra.bytesPerLine()));
  return texture->readBGRA();
}

void imageLoadTest() {
  if (!Engine::shared()) return;
  QByteArray listed = qgetenv("VL_IMG_TEST");
  std::vector<std::pair<std::string, std::string>> images;  // name, path
  for (const QString& part : QString::fromLocal8Bit(listed).split(':', Qt::SkipEmptyParts))
    images.emplace_back(part.section('/', -1).toStdString(), part.toStdString());
  if (images.empty())
    for (const auto& s : Engine::shared()->studio.sources)
      if (s.type == "image") images.emplace_back(s.name, s.path);
  for (const auto& [name, path] : images) {
    FramePtr ours = ImageSource::load(path);
    QImageReader reader(QString::fromStdString(path));
    QImage plain = reader.read();
    if (!ours || plain.isNull()) {
      Log::line("image-load: " + name + " could not load");
      continue;
    }
    if (ours->width != plain.width() || ours->height != plain.height()) {
      Log::line("image-load: " + name + " size " + std::to_string(ours->width) + "x" + std::to_string(ours->height) + " vs " +
                std::to_string(plain.width()) + "x" + std::to_string(plain.height()));
      continue;
    }
    QImage ourPicture(ours->planes[0].data(), ours->width, ours->height, ours->strides[0], QImage::Format_ARGB32_Premultiplied);
    std::vector<uint8_t> a = throughGpu(ourPicture), b = throughGpu(plain);
    if (a.empty() || a.size() != b.size()) {
      Log::line("image-load: " + name + " could not load");
      continue;
    }
    double sum = 0;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      int d = std::abs(int(a[i]) - int(b[i]));
      sum += d;
      most = std::max(most, d);
    }
    char line[512];
    std::snprintf(line, sizeof line, "image-load: %s %dx%d fmt %d mean %.3f max %d", name.c_str(), ours->width, ours->height,
                  0x8058 /* GL_RGBA8, the texture's internal format */, sum / double(a.size()), most);
    Log::line(line);
  }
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
  if (LaunchSwitches::has(args, "--image-load-test")) Dispatch::after(1.0, imageLoadTest);
}
