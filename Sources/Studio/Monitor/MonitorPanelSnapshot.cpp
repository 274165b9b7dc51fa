// The program panel's snapshots: the live picture into the recording folder, and the panel as
// drawn into a file for self-tests.
#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <cstdio>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Helpers/Num.h"
#include "Kit/Theme.h"
#include "Kit/Toast.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Monitor/SnapshotFile.h"
#include "Studio/Monitor/TallyOverlay.h"

namespace {
// Snapshots are written one after another, in the order they were taken.
SerialQueue& pngQueue() {
  static SerialQueue* queue = new SerialQueue("png.write");
  return *queue;
}
}  // namespace

void MonitorPanel::snapshotProgram() {
  QImage image = engine && engine->comp && engine->programTex ? engine->comp->image(*engine->programTex) : QImage();
  if (image.isNull()) {
    Toast::show("Snapshot failed: No picture yet", Toast::Kind::error, window());
    return;
  }
  std::string folder = OutputSettings::recordingDir() + "/Snapshots";
  std::string base = SnapshotFile::baseName(QDateTime::currentDateTime());
  over->flash();
  QPointer<QWidget> host(window());
  pngQueue().async([folder, base, image, host] {
    auto path = SnapshotFile::write(folder, base, image);
    Dispatch::main([path, host] {
      if (path) Toast::show("Snapshot saved: " + QFileInfo(QString::fromStdString(*path)).fileName().toStdString(), Toast::Kind::ok, host);
      else Toast::show("The snapshot could not be saved. Check the recording folder in Settings.", Toast::Kind::error, host);
    });
  });
}

void MonitorPanel::inkSnapshot(const std::string& path) {
  // The GL picture and the widgets over it, as one picture.
  QImage grabbed = grab().toImage();
  QImage image(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(grabbed.devicePixelRatio());
  image.fill(Theme::bg().in(Theme::isLight(this)));
  QPainter(&image).drawImage(0, 0, grabbed);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  bool ok = !image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
            !Files::writeAtomic(path, std::string_view(bytes.constData(), size_t(bytes.size())));
  Log::line((ok ? "ink snapshot: " : "ink snapshot failed: ") + path);
  std::fflush(stdout);
}

void MonitorPanel::testHooks() {
  const auto& args = Args::all();
  QPointer<MonitorPanel> self(this);
  if (std::find(args.begin(), args.end(), "--light-ui") != args.end())
    Dispatch::after(0.3, [self] {
      if (self && self->window()) Theme::pin(self->window(), "light");
    });
  auto at = std::find(args.begin(), args.end(), "--ink-snapshot");
  if (at == args.end() || args.end() - at < 3) return;
  std::string path = *(at + 1);
  auto secs = Num::parseWithin(*(at + 2), 0, 86400);
  if (!secs) return;
  Dispatch::after(*secs, [self, path] {
    if (self) self->inkSnapshot(path);
  });
}
