// Going live, ending the stream and the recording operations of the output.
#include <QUuid>
#include <algorithm>
#include <csignal>

#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Output/Cloud/CloudLink.h"
#include "Output/FFmpegFeed.h"
#include "Output/Output.h"
#include "Output/Record/Recorder.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Settings/OutputSettings.h"
#include "Output/Settings/OutputStore.h"

std::vector<Destination> Output::readyDestinations() const {
  std::vector<Destination> out;
  for (const auto& d : OutputSettings::shared().destinations)
    if (d.enabled && d.ready()) out.push_back(d);
  return out;
}

void Output::goLive(const std::vector<std::string>& ids) {
  std::vector<Destination> chosen;
  for (const auto& d : readyDestinations())
    if (std::find(ids.begin(), ids.end(), d.id) != ids.end()) chosen.push_back(d);
  goLive(chosen);
}

void Output::startFailed(const std::string& message) {
  std::string text = error.empty() ? message + "." : message + ". " + error;
  addLog("output", text, true);
  if (toast) toast(text, "error");
}

void Output::goLive(const std::vector<Destination>& destinations) {
  if (destinations.empty()) return;
  if (!running && !start()) {
    startFailed("Could not go live");
    return;
  }
  auto rec = OutputSettings::recording();
  if (Dictionary::boolean(rec, "enabled", false) && Dictionary::boolean(rec, "auto", true) && !recorder_->armed())
    startRecording();
  if (!session) {
    json dests = json::array();
    for (const auto& d : destinations) dests.push_back({{"id", d.id}, {"name", d.name}, {"platform", d.platform}});
    session = json{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower().toStdString()},
                   {"startedAt", Clock::shared().wall() * 1000.0},
                   {"destinations", dests},
                   {"errors", json::array()},
                   {"recordings", json::array()},
                   {"auto", false}};
  }
  // Through the cloud relay the program is uploaded once; a destination that wants its own
  // encode ("transcode") still gets a relay of its own.
  bool cloud = CloudLink::on();
  std::vector<Destination> viaCloud;
  for (const auto& d : destinations) {
    if (cloud && Dictionary::str(d.encode, "mode") != "transcode") viaCloud.push_back(d);
    else relays_->want(d);
  }
  if (!viaCloud.empty()) CloudLink::shared().send(viaCloud);
  changed();
}

namespace {
json unionSorted(const json& earlier, const std::vector<std::string>& more) {
  std::vector<std::string> all;
  if (earlier.is_array())
    for (const auto& v : earlier)
      if (v.is_string()) all.push_back(v.get<std::string>());
  all.insert(all.end(), more.begin(), more.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}
}  // namespace

void Output::endStream() {
  CloudLink::shared().end();
  int reconnects = 0;
  for (const auto& id : relays_->order())
    if (auto e = relays_->entry(id)) reconnects += e->reconnects;
  auto ids = relays_->order();
  for (const auto& id : ids) relays_->unwant(id);
  if (Dictionary::boolean(OutputSettings::recording(), "auto", true) && recorder_->armed()) stopRecording();
  recorder_->refreshFiles();
  if (session) {
    (*session)["endedAt"] = Clock::shared().wall() * 1000.0;
    (*session)["reconnects"] = reconnects;
    (*session)["recordings"] = unionSorted((*session)["recordings"], recorder_->files());
    StreamHistory::add(*session);
  }
  session.reset();
  changed();
}

std::shared_ptr<RelayManager::Entry> Output::relayEntry(const std::string& id) const {
  if (auto e = relays_->entry(id)) return e;
  for (const auto& d : OutputSettings::shared().destinations)
    if (d.id == id) return CloudLink::shared().entry(d);
  return nullptr;
}

void Output::recordViewers(const std::string& id, int count) {
  if (!session) return;
  json peaks = (*session)["peakViewers"].is_object() ? (*session)["peakViewers"] : json::object();
  int64_t was = Num::toInt(Dictionary::num(peaks, id)).value_or(0);  // a stored 1e300 is no count
  peaks[id] = std::max<int64_t>(was, count);
  (*session)["peakViewers"] = peaks;
}

void Output::startRecording() {
  if (!running && !start()) {
    startFailed("Recording could not start");
    return;
  }
  recorder_->arm(OutputSettings::recording(), OutputSettings::recordingDir());
}

void Output::stopRecording() {
  recorder_->refreshFiles();
  if (session) (*session)["recordings"] = unionSorted((*session)["recordings"], recorder_->files());
  recorder_->disarm();
}

std::optional<std::string> Output::close(double seconds) {
  const bool recording = recorder_->armed();
  if (recording) stopRecording();
  // The children get their signal now: the quit has no main loop left for a grace period.
  for (const auto& feed : relays_->feedsCopy()) feed->terminate(SIGINT);
  stop();
  // The file closes on the mux queue after the frames already handed to it.
  bool closed = mux_->drain(seconds);
  if (!recording) return std::nullopt;
  if (!closed) return "recording still closing after the quit's wait";
  return "recording closed with " + std::to_string(recorder_->closedPictures()) + " frames";
}
