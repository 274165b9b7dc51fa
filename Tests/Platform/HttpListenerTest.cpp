// The small HTTP listener against a raw socket client: one answer per connection that closes
// it, the body cap answered before the body, the request deadline and the connection cap.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "Platform/Net/HttpListener.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
struct Client {
  QTcpSocket socket;
  std::string got;
  bool closed = false;
  explicit Client(uint16_t port) {
    QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll().toStdString(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
    socket.connectToHost("127.0.0.1", port);
    socket.waitForConnected(2000);
  }
  void send(const std::string& bytes) {
    socket.write(bytes.data(), qint64(bytes.size()));
    socket.flush();
  }
  bool answered(double seconds = 3) { return waitUntil([this] { return closed; }, seconds); }
};

struct Served {
  std::vector<HttpRequest> seen;
  std::unique_ptr<HttpListener> listener;
  explicit Served(HttpListener::Limits limits = {}) {
    listener = std::make_unique<HttpListener>(
        [this](const HttpRequest& r, HttpListener::Respond respond) {
          seen.push_back(r);
          respond({200, "text/plain", "hello " + r.path, {{"X-Query", r.query}}});
        },
        limits);
    EXPECT_TRUE(listener->listen());
  }
  uint16_t port() const { return listener->port(); }
};
}  // namespace

TEST(HttpListener, AnswersOneRequestAndClosesTheConnection) {
  Served s;
  Client c(s.port());
  c.send("POST /v1/x?a=1 HTTP/1.1\r\nHost: here\r\nContent-Length: 5\r\nX-Thing:  spaced \r\n\r\nab");
  waitUntil([] { return false; }, 0.1);
  EXPECT_TRUE(s.seen.empty());  // the body is not complete yet
  c.send("cde");
  ASSERT_TRUE(c.answered());
  ASSERT_EQ(s.seen.size(), 1u);
  EXPECT_EQ(s.seen[0].method, "POST");
  EXPECT_EQ(s.seen[0].path, "/v1/x");
  EXPECT_EQ(s.seen[0].query, "a=1");
  EXPECT_EQ(s.seen[0].body, "abcde");
  EXPECT_EQ(s.seen[0].header("x-thing"), "spaced");
  EXPECT_EQ(c.got, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 11\r\nX-Query: a=1\r\nConnection: close\r\n\r\nhello /v1/x");
}

TEST(HttpListener, RefusesWhatItWillNotReadWithAStatus) {
  HttpListener::Limits limits;
  limits.bodyBytes = 100;
  limits.headBytes = 200;
  struct Case {
    std::string bytes, status;
  } cases[] = {
      {"PUT /a HTTP/1.1\r\nContent-Length: 101\r\n\r\n", "HTTP/1.1 413 "},  // answered before any of the body
      {"PUT /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 "},
      {"PUT /a HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", "HTTP/1.1 400 "},
      {"PUT /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411 "},
      {"nonsense\r\n\r\n", "HTTP/1.1 400 "},
      {"GET /a HTTP/1.1\r\nX: " + std::string(300, 'x') + "\r\n\r\n", "HTTP/1.1 431 "},
      {"GET /a HTTP/1.1\r\nX: " + std::string(300, 'x'), "HTTP/1.1 431 "},  // no end of head in sight
  };
  Served s(limits);
  for (const auto& k : cases) {
    Client c(s.port());
    c.send(k.bytes);
    ASSERT_TRUE(c.answered()) << k.bytes;
    EXPECT_EQ(c.got.substr(0, k.status.size()), k.status) << k.bytes;
    EXPECT_NE(c.got.find("Connection: close\r\n"), std::string::npos);
  }
  EXPECT_TRUE(s.seen.empty());
}

TEST(HttpListener, SlowHeadsAreDroppedAndConnectionsAreCapped) {
  HttpListener::Limits limits;
  limits.requestSeconds = 0.3;
  limits.connections = 2;
  Served s(limits);
  Client slow(s.port()), idle(s.port());
  slow.send("GET / HTTP/1.1\r\n");
  ASSERT_TRUE(waitUntil([&] { return s.listener->open() == 2; }));
  Client third(s.port());
  ASSERT_TRUE(third.answered());
  EXPECT_EQ(third.got.substr(0, 13), "HTTP/1.1 503 ");
  ASSERT_TRUE(slow.answered(2));  // dropped without an answer
  ASSERT_TRUE(idle.answered(2));
  EXPECT_EQ(slow.got, "");
  ASSERT_TRUE(waitUntil([&] { return s.listener->open() == 0; }));
  Client later(s.port());  // room again
  later.send("GET /b HTTP/1.1\r\n\r\n");
  ASSERT_TRUE(later.answered());
  EXPECT_EQ(later.got.substr(0, 15), "HTTP/1.1 200 OK");
}

TEST(HttpListener, ADrippingClientIsDroppedAtTheDeadlineAndTheCapStillHolds) {
  HttpListener::Limits limits;
  limits.requestSeconds = 2.0;
  Served s(limits);
  // Every client sends a byte each 0.1 s, well inside any gap a per-read time-out would allow:
  // half of them in a head that would take 3.7 s, half in a body that would take 10 s.
  std::vector<std::unique_ptr<Client>> drips;
  std::vector<std::string> left;
  for (int i = 0; i < limits.connections; ++i) {
    drips.push_back(std::make_unique<Client>(s.port()));
    left.push_back(i % 2 ? "GET /slow HTTP/1.1\r\nHost: here\r\n\r\n" : std::string(100, 'x'));
    if (i % 2 == 0) drips.back()->send("POST /slow HTTP/1.1\r\nContent-Length: 100\r\n\r\n");
  }
  QTimer drip;
  QObject::connect(&drip, &QTimer::timeout, [&] {
    for (size_t i = 0; i < drips.size(); ++i)
      if (!left[i].empty() && !drips[i]->closed) {
        drips[i]->send(left[i].substr(0, 1));
        left[i].erase(0, 1);
      }
  });
  drip.start(100);
  ASSERT_TRUE(waitUntil([&] { return s.listener->open() == limits.connections; }));
  Client over(s.port());
  ASSERT_TRUE(over.answered());
  EXPECT_EQ(over.got.substr(0, 13), "HTTP/1.1 503 ") << "the 33rd connection while 32 drip";

  ASSERT_TRUE(waitUntil([&] { return std::all_of(drips.begin(), drips.end(), [](auto& c) { return c->closed; }); }, 9));
  for (size_t i = 0; i < drips.size(); ++i) {
    EXPECT_EQ(drips[i]->got, "") << "dropped without an answer: client " << i;
    EXPECT_FALSE(left[i].empty()) << "client " << i << " was cut before it finished";
  }
  EXPECT_TRUE(s.seen.empty());
  ASSERT_TRUE(waitUntil([&] { return s.listener->open() == 0; }));
}
