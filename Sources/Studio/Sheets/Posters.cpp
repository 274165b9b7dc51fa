#include "Studio/Sheets/Posters.h"

#include <QPointer>

#include "Output/FFmpeg.h"

Posters& Posters::shared() {
  static Posters* posters = new Posters;
  return *posters;
}

QImage Posters::poster(const std::string& path) {
  if (auto it = posters_.find(path); it != posters_.end()) return it->second;
  if (failed_.count(path) || jobs_.count(path)) return {};
  jobs_.insert(path);
  waiting_.push_back(path);
  pump();
  return {};
}

void Posters::pump() {
  while (running_ < workers && !waiting_.empty()) {
    std::string path = waiting_.front();
    waiting_.pop_front();
    start(path);
  }
}

void Posters::start(const std::string& path) {
  auto program = FFmpeg::path();
  if (!program) return finish(path, {});
  ++running_;
  auto* job = new QProcess;
  job->setProcessChannelMode(QProcess::SeparateChannels);
  job->setStandardErrorFile(QProcess::nullDevice());
  // ffmpeg turns the picture upright itself; "-ss" before "-i" seeks the input to 1 s.
  QStringList args{"-nostdin", "-v", "error", "-ss", "1", "-i", QString::fromStdString(path), "-frames:v", "1",
                   "-vf", "scale=w=480:h=270:force_original_aspect_ratio=decrease", "-f", "image2pipe", "-c:v", "png", "-"};
  QObject::connect(job, &QProcess::finished, job, [this, job, path](int code, QProcess::ExitStatus status) {
    QImage image;
    if (status == QProcess::NormalExit && code == 0) image.loadFromData(job->readAllStandardOutput(), "PNG");
    job->deleteLater();
    --running_;
    finish(path, image);
    pump();
  });
  QObject::connect(job, &QProcess::errorOccurred, job, [this, job, path](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    job->deleteLater();
    --running_;
    finish(path, {});
    pump();
  });
  job->start(QString::fromStdString(*program), args);
}

void Posters::finish(const std::string& path, QImage image) {
  jobs_.erase(path);
  bool ready = !image.isNull();
  if (ready) posters_[path] = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  else failed_.insert(path);
  for (auto& fn : std::vector(onDone))
    if (fn) fn(path, ready);
}
