#include "FakeCloud.h"

#include "Platform/Dispatch/Clock.h"

namespace {
HttpListener::Limits uploads() {
  HttpListener::Limits l;
  l.bodyBytes = 64 * 1024 * 1024;  // media uploads
  return l;
}
}  // namespace

FakeCloud::FakeCloud()
    : listener_(
          [this](const HttpRequest& r, HttpListener::Respond respond) {
            seen_.push_back({r.method, r.target, r.path, r.header("authorization"), r.header("content-type"), r.body, Clock::shared().now()});
            std::string route = r.method + " " + r.path;
            auto it = answers_.find(route);
            HttpResponse out = it == answers_.end() ? HttpResponse{200, "application/json", "{}", {}} : it->second;
            if (route == holding) held_.push_back({out, respond});
            else respond(out);
          },
          uploads()) {
  listener_.listen();
}

std::string FakeCloud::base() const { return "http://127.0.0.1:" + std::to_string(listener_.port()); }

void FakeCloud::answer(const std::string& route, int status, const std::string& body,
                       std::vector<std::pair<std::string, std::string>> headers) {
  answers_[route] = {status, "application/json", body, std::move(headers)};
}

std::vector<FakeCloud::Seen> FakeCloud::requests(const std::string& route) const {
  std::vector<Seen> out;
  for (const auto& s : seen_)
    if (route.empty() || s.method + " " + s.path == route) out.push_back(s);
  return out;
}

void FakeCloud::release() {
  auto list = std::move(held_);
  held_.clear();
  for (auto& [response, respond] : list) respond(response);
}
