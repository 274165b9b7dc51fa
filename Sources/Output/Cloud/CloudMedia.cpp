// The cloud media library: uploading a video file, deleting one, cancelling a replay.
#include <filesystem>

#include "Helpers/Dictionary.h"
#include "Output/Cloud/CloudLink.h"
#include "Platform/Log/Log.h"
#include "Platform/Net/HttpClient.h"

namespace fs = std::filesystem;

void CloudLink::upload(const std::string& path, Progress progress, std::function<void(const std::string&)> done) {
  auto fail = [done](std::string e) { Dispatch::main([done, e] { done(e); }); };
  std::string tok = token();
  if (tok.empty()) return fail("Sign in to Varnlight to use Cloud.");
  std::error_code ec;
  auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (ec || size < 1) return fail("Could not read that file.");
  std::string base = api();
  while (!base.empty() && base.back() == '/') base.pop_back();  // the same address form as every other request
  auto a = address(base, "/v1/media?name=" + component(fs::path(path).filename().string()));
  if (a.url.empty()) {
    Log::line("cloud: " + a.refused);
    return fail(a.valid ? "Could not reach Varnlight Cloud." : "Could not read that file.");
  }
  Http::Request r;
  r.method = "POST";
  r.url = a.url;
  r.timeout = uploadSeconds;
  r.headers = {{"authorization", "Bearer " + tok}, {"content-type", "application/octet-stream"}};
  Http::upload(r, path, std::move(progress), [done](const Http::Reply& reply) {
    if (!reply.reached) return done("Could not reach Varnlight Cloud.");
    if (reply.status <= 299) return done("");
    json j = json::parse(reply.body, nullptr, false);
    std::string e = j.is_object() ? Dictionary::str(j, "error") : std::string();
    done(e.empty() ? "Upload failed (" + std::to_string(reply.status) + ")" : e);
  });
}

void CloudLink::deleteMedia(const std::string& id, Done done) { call("DELETE", "/v1/media/" + component(id), std::nullopt, std::move(done)); }

void CloudLink::cancelReplay(const std::string& id, Done done) {
  call("DELETE", "/v1/replays/" + component(id), std::nullopt, std::move(done));
}
