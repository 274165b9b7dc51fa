#pragma once
// The client of the cloud relay service: registers the stream's destinations, uploads the
// program once to the service's ingest through the relay "__cloud", polls the service's relay
// status for the destination rows, and carries the media library's requests. One shared
// instance; every field and every callback belongs to the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Output/Relay/RelayManager.h"
#include "Output/Settings/Destination.h"
#include "Platform/Dispatch/Dispatch.h"

using json = nlohmann::json;

class CloudLink {
 public:
  // A request's outcome: the reply object, or the one message of its failure.
  struct Result {
    json reply = json::object();
    std::string error;
    bool ok() const { return error.empty(); }
  };
  using Done = std::function<void(const Result&)>;
  using Progress = std::function<void(int64_t sent, int64_t total)>;

  static CloudLink& shared();
  CloudLink();
  ~CloudLink();

  // The service's base address: VARNLIGHT_CLOUD_API when set, else the "cloud" settings' "api".
  // Empty (the cloud off) until one is given.
  static std::string api();
  static bool enabled();
  static bool on();
  // The product account's access token, read afresh for every request; empty until someone
  // signs in. The sign-in replaces this.
  static inline std::function<std::string()> token = [] { return std::string(); };
  // The platform hub's "stop watching this destination" (viewer counts, chat).
  static inline std::function<void(const std::string& id)> stopWatching = [](const std::string&) {};
  // Whether the sign-out deletion stays unsent (test runs never touch the service's data).
  static std::function<bool()> quiet;

  // One authorised JSON request; `path` starts with "/" and carries its query already encoded.
  void call(const std::string& method, const std::string& path, const std::optional<json>& body, Done done);
  // Reads the account, refuses when the month's hours are used, registers `records`; completes
  // with the ingest address and key in the reply ("ingestUrl", "ingestKey").
  void prepare(const std::vector<json>& records, Done done);
  static json list(const std::vector<json>& records);
  static json record(const Destination& d);

  void send(const std::vector<Destination>& destinations);
  void sync(const std::string& removed, int tries);
  bool remove(const std::string& id);
  void forget(const std::string& platform);
  void watch();
  void unwatch();
  // The stream ended: forget the destinations, stop the poll, and let no registration still
  // under way start anything.
  void end();
  std::shared_ptr<RelayManager::Entry> entry(const Destination& d) const;
  void refreshAccount(std::function<void()> done);

  // The media library: the file as the body of one request; `done` gets the error or "".
  void upload(const std::string& path, Progress progress, std::function<void(const std::string& error)> done);
  void deleteMedia(const std::string& id, Done done);
  void cancelReplay(const std::string& id, Done done);

  // A path segment or query value, every reserved character (also "/") percent-encoded.
  static std::string component(const std::string& value);
  // The full address for a path, or the reason it may not be used (not https off the loopback).
  struct Address {
    std::string url, refused;
    bool valid = true;  // false: no usable address at all (rather than one refused as unsafe)
  };
  static Address address(const std::string& base, const std::string& path);

  std::map<std::string, json> dests;
  json status = idleStatus();
  std::optional<json> account;
  RelayManager* relays = nullptr;  // the output's relay manager unless a test gives its own
  static constexpr double pollEvery = 4.0, retryAfter = 3.0, requestSeconds = 30, uploadSeconds = 3600;

 private:
  static json idleStatus() { return {{"live", false}, {"relays", json::object()}}; }
  RelayManager& relayManager();
  void submit(const std::vector<Destination>& destinations);
  // A registration's outcome: the upload through the cloud, or direct relays after a failure.
  void finish(const Result& r, const std::vector<Destination>& destinations, const std::vector<json>& fresh, size_t count);
  void poll();

  Timer timer_;
  bool registering_ = false;
  uint64_t stream_ = 0;  // moves on at every end of stream
  std::vector<Destination> waiting_;   // sends made during a registration, registered together next
  std::optional<std::string> resync_;  // a removal made during a registration, sent after it
  bool polling_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
