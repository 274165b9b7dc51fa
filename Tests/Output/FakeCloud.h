#pragma once
// A stand-in for the cloud relay service on the loopback interface: records every request
// (with the shared clock's time), answers each route with what the test set, and can hold the
// replies of one route until the test lets them go.
#include <map>
#include <string>
#include <vector>

#include "Platform/Net/HttpListener.h"

class FakeCloud {
 public:
  struct Seen {
    std::string method, target, path, auth, contentType, body;
    double at;
  };
  FakeCloud();
  std::string base() const;
  // The answer to "METHOD /path" (path without its query); 200 with "{}" when none was set.
  void answer(const std::string& route, int status, const std::string& body,
              std::vector<std::pair<std::string, std::string>> headers = {});
  std::vector<Seen> requests(const std::string& route = {}) const;
  // Replies of this route wait until `release`.
  std::string holding;
  void release();
  size_t held() const { return held_.size(); }

 private:
  std::map<std::string, HttpResponse> answers_;
  std::vector<Seen> seen_;
  std::vector<std::pair<HttpResponse, HttpListener::Respond>> held_;
  HttpListener listener_;
};
