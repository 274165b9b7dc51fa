#pragma once
// Outgoing HTTP requests on one shared QNetworkAccessManager. Redirects are never followed: a
// 3xx comes back as the reply, so headers meant for one host (a bearer token) never travel to
// another. Main thread: requests start there and their callbacks run there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Http {
struct Request {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  double timeout = 30;  // seconds without progress before the request gives up
};

struct Reply {
  bool reached = false;  // an HTTP status arrived (false: network failure, time-out, bad address)
  int status = 0;
  std::string body;
  std::string error;  // the transport's own description when not reached
  std::string location;  // the Location header of a redirect, for callers that follow one themselves
};

using Done = std::function<void(const Reply&)>;
using Progress = std::function<void(int64_t sent, int64_t total)>;

void send(const Request& request, Done done);
// Sends the file at `path` as the body, streamed from disk; `progress` follows the bytes sent.
void upload(const Request& request, const std::string& path, Progress progress, Done done);
}  // namespace Http
