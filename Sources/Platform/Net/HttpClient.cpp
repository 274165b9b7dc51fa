#include "Platform/Net/HttpClient.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

namespace Http {
namespace {
QNetworkAccessManager& manager() {
  static auto* m = new QNetworkAccessManager();  // kept to the end, like the program's other services
  return *m;
}

std::optional<QNetworkRequest> build(const Request& r) {
  QUrl url(QString::fromStdString(r.url), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  QNetworkRequest q(url);
  q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  q.setTransferTimeout(int(r.timeout * 1000));
  for (const auto& [k, v] : r.headers) q.setRawHeader(QByteArray::fromStdString(k), QByteArray::fromStdString(v));
  return q;
}

void finish(QNetworkReply* reply, const Done& done) {
  Reply out;
  QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  out.reached = status.isValid();
  out.status = status.toInt();
  out.body = reply->readAll().toStdString();
  out.location = reply->rawHeader("Location").toStdString();
  if (!out.reached) out.error = reply->errorString().toStdString();
  reply->deleteLater();
  done(out);
}

void unreachable(const Done& done, const std::string& why) {
  Reply out;
  out.error = why;
  done(out);
}
}  // namespace

void send(const Request& request, Done done) {
  auto q = build(request);
  if (!q) return unreachable(done, "not a valid address");
  QByteArray verb = QByteArray::fromStdString(request.method);
  QNetworkReply* reply = request.body
                             ? manager().sendCustomRequest(*q, verb, QByteArray::fromStdString(*request.body))
                             : manager().sendCustomRequest(*q, verb);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done] { finish(reply, done); });
}

void upload(const Request& request, const std::string& path, Progress progress, Done done) {
  auto q = build(request);
  if (!q) return unreachable(done, "not a valid address");
  auto file = std::make_unique<QFile>(QString::fromStdString(path));
  if (!file->open(QIODevice::ReadOnly)) return unreachable(done, "the file could not be opened");
  qint64 size = file->size();
  q->setHeader(QNetworkRequest::ContentLengthHeader, size);
  QNetworkReply* reply = manager().sendCustomRequest(*q, QByteArray::fromStdString(request.method), file.get());
  file.release()->setParent(reply);  // the body lives as long as its request
  auto reported = std::make_shared<qint64>(-1);
  if (progress)
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [progress, reported](qint64 sent, qint64 total) {
      *reported = sent;
      progress(sent, total);
    });
  // A reply can finish before the client's last progress report gets through (a fast server
  // answers as the last byte lands): the whole body was sent, so say so once.
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done, progress, reported, size] {
    if (progress && *reported < size && reply->error() == QNetworkReply::NoError) progress(size, size);
    finish(reply, done);
  });
}
}  // namespace Http
