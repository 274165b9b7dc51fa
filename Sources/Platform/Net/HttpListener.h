#pragma once
// The program's one small HTTP/1.1 server (phone remote, local copies, loopback sign-in pages,
// test fakes): one request per connection, answered with `Connection: close`. It caps the
// connections it holds, drops a client that has not sent its whole request (head and body) by
// one deadline set when it connects, however it paces its bytes, and answers 413 to a body
// above the cap before reading any of it. Main thread.
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;

struct HttpRequest {
  std::string method, target, path, query;  // target = path + "?" + query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpListener : public QObject {
 public:
  struct Limits {
    int connections = 32;
    double requestSeconds = 10;  // from the connection to the last byte of the body
    int64_t headBytes = 16 * 1024;
    int64_t bodyBytes = 1024 * 1024;
  };
  // Answers one request, now or later, through `respond` (a call after the client left does nothing).
  using Respond = std::function<void(const HttpResponse&)>;
  using Handler = std::function<void(const HttpRequest&, Respond)>;

  explicit HttpListener(Handler handler, Limits limits);
  explicit HttpListener(Handler handler) : HttpListener(std::move(handler), Limits{}) {}
  ~HttpListener() override;

  // Listens on the loopback interface unless `any`; port 0 picks a free one. False when taken.
  bool listen(uint16_t port = 0, bool any = false);
  uint16_t port() const;
  int open() const { return open_; }

  static std::string reason(int status);

 private:
  struct Conn;
  void accept();
  void read(Conn* c);
  void dispatch(Conn* c);
  static void answer(QTcpSocket* s, const HttpResponse& r);

  Handler handler_;
  Limits limits_;
  QTcpServer* server_;
  int open_ = 0;
};
