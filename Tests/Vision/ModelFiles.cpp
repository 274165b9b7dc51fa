#include "ModelFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool runs(QProcess& p, const QString& program, const QStringList& args, std::string* why) {
  p.start(program, args);
  if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *why = program.toStdString() + " failed: " + p.readAllStandardError().left(300).toStdString();
    return false;
  }
  return true;
}
}  // namespace

namespace ModelFiles {
std::string folder() {
  std::string source = env("VL_SOURCE_DIR");
  if (source.empty()) source = VL_TEST_SOURCE_DIR;
  std::string dir = source + "/node_modules/@mediapipe/selfie_segmentation";
  return QFile::exists(QString::fromStdString(dir + "/selfie_segmentation.tflite")) ? dir : "";
}

std::string read(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

std::string portrait(std::string* why) {
  std::string bin = env("VL_BIN");
  QString cache = QString::fromStdString((bin.empty() ? std::string(".") : bin + "/..") + "/test-data");
  QString png = cache + "/astronaut.png";
  if (QFile::exists(png)) return png.toStdString();
  // apt-get download fetches the package file alone: no install, no dependencies.
  QTemporaryDir work;
  QProcess get;
  get.setWorkingDirectory(work.path());
  if (!runs(get, "apt-get", {"download", "-q", "python3-skimage"}, why)) return {};
  QStringList debs = QDir(work.path()).entryList({"python3-skimage_*.deb"});
  if (debs.isEmpty()) {
    *why = "apt-get download left no package file";
    return {};
  }
  QProcess unpack, extract;
  unpack.setStandardOutputProcess(&extract);
  unpack.start("dpkg-deb", {"--fsys-tarfile", work.filePath(debs.first())});
  extract.start("tar", {"-xO", "./usr/lib/python3/dist-packages/skimage/data/astronaut.png"});
  // Read tar's output as it comes (waiting on dpkg-deb first would fill the pipe and stall).
  bool extracted = extract.waitForFinished(60000) && extract.exitCode() == 0;
  unpack.waitForFinished(60000);
  QByteArray bytes = extract.readAllStandardOutput();
  if (!extracted) {
    *why = "the package holds no portrait";
    return {};
  }
  QDir().mkpath(cache);
  QFile out(png + ".part");
  if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
    *why = "cannot write " + png.toStdString();
    return {};
  }
  out.close();
  QFile::remove(png);
  if (!QFile::rename(out.fileName(), png)) {
    *why = "cannot write " + png.toStdString();
    return {};
  }
  return png.toStdString();
}
}  // namespace ModelFiles
