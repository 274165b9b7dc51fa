#include "Studio/Monitor/SnapshotFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace SnapshotFile {
std::string baseName(const QDateTime& local) { return "Varnlight " + local.toString("yyyy-MM-dd HH.mm.ss").toStdString(); }

std::optional<std::string> write(const std::string& folder, const std::string& base, const QImage& image) {
  if (image.isNull()) return std::nullopt;
  QDir dir(QString::fromStdString(folder));
  dir.mkpath(".");  // a failure shows in the open below
  for (int n = 1; n < 10000; ++n) {
    QString name = QString::fromStdString(base) + (n == 1 ? QString() : QString(" (%1)").arg(n)) + ".png";
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      bool ok = image.save(&file, "PNG");
      file.close();
      if (ok && file.error() == QFile::NoError) return file.fileName().toStdString();
      file.remove();
      return std::nullopt;
    }
    if (!file.exists()) return std::nullopt;  // not a clash: the folder cannot be written
  }
  return std::nullopt;
}
}  // namespace SnapshotFile
