#include "Platform/Net/HttpListener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <optional>

std::string HttpRequest::header(const std::string& lowerName) const {
  auto it = headers.find(lowerName);
  return it == headers.end() ? std::string() : it->second;
}

struct HttpListener::Conn {
  QPointer<QTcpSocket> socket;
  QTimer* timer = nullptr;
  std::string buffer;
  HttpRequest request;
  bool headDone = false, answered = false;
  int64_t length = 0;
};

namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
// A Content-Length value: digits only, at most 18 of them (no sign, no overflow).
std::optional<int64_t> length(const std::string& v) {
  if (v.empty() || v.size() > 18 || !std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoll(v);
}
HttpResponse plain(int status) { return {status, "text/plain; charset=utf-8", HttpListener::reason(status) + "\n", {}}; }
}  // namespace

HttpListener::HttpListener(Handler handler, Limits limits)
    : handler_(std::move(handler)), limits_(limits), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
}

HttpListener::~HttpListener() = default;

bool HttpListener::listen(uint16_t port, bool any) {
  return server_->listen(any ? QHostAddress::Any : QHostAddress::LocalHost, port);
}

uint16_t HttpListener::port() const { return server_->serverPort(); }

std::string HttpListener::reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

void HttpListener::accept() {
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    if (open_ >= limits_.connections) {
      connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      answer(s, plain(503));
      continue;
    }
    ++open_;
    auto* c = new Conn;
    c->socket = s;
    // One deadline for the whole request, never moved by the bytes that arrive. Wall time, not
    // the shared clock: a test's frozen clock must not hold sockets open.
    c->timer = new QTimer(s);
    c->timer->setSingleShot(true);
    connect(c->timer, &QTimer::timeout, s, [s] { s->abort(); });
    c->timer->start(int(limits_.requestSeconds * 1000));
    connect(s, &QTcpSocket::readyRead, s, [this, c] { read(c); });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    // The connection's state goes with its socket, however the socket ends.
    connect(s, &QObject::destroyed, this, [this, c] {
      --open_;
      delete c;
    });
  }
}

void HttpListener::read(Conn* c) {
  QTcpSocket* s = c->socket;
  if (!s) return;
  QByteArray in = s->readAll();
  if (c->answered) return;  // what follows an answer is dropped unread
  c->buffer.append(in.constData(), size_t(in.size()));
  if (!c->headDone) {
    size_t end = c->buffer.find("\r\n\r\n");
    if (end == std::string::npos) {
      if (int64_t(c->buffer.size()) > limits_.headBytes) {
        c->answered = true;
        answer(s, plain(431));
      }
      return;
    }
    if (int64_t(end) > limits_.headBytes) {
      c->answered = true;
      return answer(s, plain(431));
    }
    std::string head = c->buffer.substr(0, end);
    c->buffer.erase(0, end + 4);
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    auto& r = c->request;
    if (sp1 == std::string::npos || sp2 == sp1 || first.compare(sp2 + 1, 5, "HTTP/") != 0) {
      c->answered = true;
      return answer(s, plain(400));
    }
    r.method = first.substr(0, sp1);
    r.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    r.query = q == std::string::npos ? std::string() : r.target.substr(q + 1);
    size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
      size_t e = head.find("\r\n", at);
      if (e == std::string::npos) e = head.size();
      std::string line = head.substr(at, e - at);
      size_t colon = line.find(':');
      if (colon != std::string::npos) r.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
      at = e + 2;
    }
    c->headDone = true;
    if (!r.header("transfer-encoding").empty()) {
      c->answered = true;
      return answer(s, plain(411));
    }
    std::string cl = r.header("content-length");
    auto n = cl.empty() ? std::optional<int64_t>(0) : length(cl);
    if (!n) {
      c->answered = true;
      return answer(s, plain(400));
    }
    if (*n > limits_.bodyBytes) {  // refused before a byte of it is read
      c->answered = true;
      return answer(s, plain(413));
    }
    c->length = *n;
  }
  if (int64_t(c->buffer.size()) < c->length) return;
  dispatch(c);
}

void HttpListener::dispatch(Conn* c) {
  c->timer->stop();
  c->answered = true;
  c->request.body = c->buffer.substr(0, size_t(c->length));
  c->buffer.clear();
  QPointer<QTcpSocket> s = c->socket;
  handler_(c->request, [s](const HttpResponse& r) {
    if (s) answer(s, r);
  });
}

void HttpListener::answer(QTcpSocket* s, const HttpResponse& r) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
  out += "Content-Type: " + r.contentType + "\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  for (const auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += r.body;
  s->write(out.data(), qint64(out.size()));
  s->disconnectFromHost();  // after the bytes are written; then `disconnected` deletes it
  if (s->state() == QAbstractSocket::UnconnectedState) s->deleteLater();
}
