#pragma once
// A camera's shared capture: every camera source bound to one device gets the same picture,
// which opens the device once, on a stream thread of its own, at the size the largest of its
// sources' asks needs. It watches itself: a capture whose frames stop for more than 5 s, whose
// stream ends, or whose camera is plugged back in is reopened after a short delay, with at
// most 10 retries of a failing reopen.
//
// Threads: everything but the stream thread runs on the main thread. The stream thread reads
// only what it was started with and hands results back to the main queue through a weak
// reference; stopping or freeing the capture stops and joins it.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Sources/LiveSource.h"
#include "Platform/Capture/CaptureDevices.h"
#include "Platform/Dispatch/Dispatch.h"

class CameraSource : public LiveSource, public std::enable_shared_from_this<CameraSource> {
 public:
  // The capture for the record: its own device, else (not for phones) the stand-in camera,
  // else none under the key "missing-<source id>". The record's raw "res" becomes its ask.
  static std::shared_ptr<CameraSource> shared(const Source& spec);
  // Captures by device unique id (or "missing-<source id>"), while something holds them.
  static std::map<std::string, std::weak_ptr<CameraSource>>& byDevice();
  // Sources served by a substitute camera while their own is missing.
  static std::set<std::string>& standIns();
  // Drops the asks of sources that are no longer camera sources of the show.
  static void settle(const std::set<std::string>& cameraIds);
  // Installed by the first `shared`: 1 s after any capture device is plugged in, the sources
  // served by a stand-in whose own camera is now there get a new "plugged" time in one show
  // edit, which makes the engine open them again on their own device.
  static void watchPlugs();

  ~CameraSource() override;

  void start() override;
  void stop() override;
  int cameraUsers() const override { return users_; }

  const std::string& key() const { return key_; }
  // The stored form the device follows, as CameraResolution::key writes it.
  const std::string& resKey() const { return resKey_; }
  int retries() const { return retries_; }
  // While two or more sources ask for this camera: the source whose ask decides its size (the
  // largest), and how many ask. None otherwise.
  struct Decider {
    std::string id;
    size_t asks = 0;
  };
  std::optional<Decider> decider() const;

 private:
  struct Ask {
    std::string id;
    json res;
  };
  CameraSource(Source spec, std::optional<CaptureDevice> device, std::string key);
  static void settleSoon();
  static void renameToDevice(const Source& spec, const CaptureDevice& device);
  static void rebindPlugged();
  void ask(const std::string& id, const json& res);
  void decide();
  void openStream();
  void closeStream();
  void stream(CaptureDevice device, json res, int generation);
  void opened(int generation, int err, std::string status);
  void ended(int generation, int err);
  void armWatchdog();
  void recover(const std::string& reason, bool stalled, double delay);
  void plugged(bool added);
  std::string deviceName() const;

  std::optional<CaptureDevice> device_;
  std::string key_;
  std::vector<Ask> asks_;
  json res_;  // the decided choice
  std::string resKey_;
  std::string decidedBy_;  // the asking source that decides, while two or more ask
  int users_ = 0;

  std::thread thread_;
  std::atomic<bool> halt_{false};
  int generation_ = 0;  // results of an earlier stream are ignored
  bool streaming_ = false;

  Timer watchdog_, recoverTimer_;
  bool recovering_ = false;
  std::string attempt_;  // the reason of the reopen in flight ("" for a plain start)
  int retries_ = 0;
  int64_t seenFrames_ = 0;
  double seenAt_ = 0;
  bool flowing_ = false;
  int plugToken_ = 0;
};
