// The cloud relay's status poll and the relay entries the destination rows read from it.
#include "Helpers/Dictionary.h"
#include "Output/Cloud/CloudLink.h"
#include "Output/Output.h"

void CloudLink::watch() {
  unwatch();
  poll();
  timer_.repeat(pollEvery, [this] { poll(); });
}

void CloudLink::unwatch() {
  timer_.stop();
  status = idleStatus();
}

void CloudLink::poll() {
  // One poll at a time: a service slower than the tick would otherwise pile up requests, and
  // an older reply could land after a newer one.
  if (polling_) return;
  polling_ = true;
  std::weak_ptr<bool> alive = alive_;
  call("GET", "/v1/status", std::nullopt, [this, alive](const Result& r) {
    if (!alive.lock()) return;
    polling_ = false;
    if (r.ok()) {
      status = r.reply;
      status["error"] = "";
    } else {
      status = idleStatus();
      status["error"] = r.error;
    }
    Output::shared().changed();
  });
}

std::shared_ptr<RelayManager::Entry> CloudLink::entry(const Destination& d) const {
  if (!dests.count(d.id)) return nullptr;
  json relay = Dictionary::obj(Dictionary::obj(status, "relays"), d.id);
  auto e = std::make_shared<RelayManager::Entry>(d);
  bool live = Dictionary::boolean(status, "live", false);
  std::string text = Dictionary::str(relay, "status", live ? "connecting" : "waiting");
  if (text.empty()) text = live ? "connecting" : "waiting";
  e->status = RelayManager::statusFrom(text).value_or(RelayManager::Status::connecting);
  e->bitrate = Dictionary::num(relay, "bitrate");
  e->fps = Dictionary::num(relay, "fps");
  if (e->status != RelayManager::Status::live) {
    std::string err = Dictionary::str(relay, "error");
    e->error = err.empty() ? Dictionary::str(status, "error") : err;
  }
  return e;
}
