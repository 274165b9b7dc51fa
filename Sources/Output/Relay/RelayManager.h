#pragma once
// One relay per streaming destination (an ffmpeg child that encodes and muxes, and the
// program's network leg that sends its output, so no key is on a command line): starts it,
// follows its progress, restarts it with
// a back-off, moves to the backup server after repeated quick failures, kills a live relay that
// stopped sending, and turns ffmpeg's log into one plain sentence with every secret hidden.
// Main thread, except `feeds`, which the output's mux queue reads under `feedLock`.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Output/Settings/Destination.h"
#include "Platform/Dispatch/Dispatch.h"

class FFmpegFeed;

class RelayManager {
 public:
  enum class Status { waiting, connecting, live, reconnecting, failed };
  static std::string text(Status s);
  static std::optional<Status> statusFrom(const std::string& s);

  struct Entry {
    explicit Entry(Destination d);
    Destination dest;
    Status status = Status::waiting;
    std::shared_ptr<FFmpegFeed> feed;
    int retries = 0, reconnects = 0, quickFails = 0;
    std::optional<double> nextRetryAt;  // shared-clock seconds
    std::string error, serverSaid;
    double startedAt;
    bool everLive = false, stopping = false, parking = false, onBackup = false;
    double bitrate = 0, fps = 0, speed = 0;
    int64_t bytes = 0, lastBytes = 0;
    double lastGrow;
    Timer timer;  // the pending restart
    Timer watch;  // the stall watchdog
  };

  RelayManager();
  ~RelayManager();

  void want(const Destination& d);
  void unwant(const std::string& id);
  void reroute();
  int liveCount() const;
  std::shared_ptr<Entry> entry(const std::string& id) const;
  const std::vector<std::string>& order() const { return order_; }
  std::vector<std::shared_ptr<FFmpegFeed>> feedsCopy() const;
  bool hasFeeds() const;  // without copying the list (asked on every output frame)
  bool empty() const { return items_.empty(); }

  std::function<bool()> hasInput = [] { return false; };
  std::function<std::pair<int, int>()> size = [] { return std::make_pair(1920, 1080); };
  std::function<void()> onChange;
  std::function<void(const std::string& id, const std::string& line, bool error)> onLog;
  // Stream mix row for a destination (set by the audio engine's routing); 0 = main mix.
  std::function<int(const std::string& id)> mixFor = [](const std::string&) { return 0; };
  // Starts a child; tests replace it. Arguments: program, output arguments, the address its
  // output is sent to, width, height.
  std::function<std::shared_ptr<FFmpegFeed>(const std::string&, const std::vector<std::string>&, const std::string&, int, int)>
      startFeed;
  // The program for an address (FFmpeg::pathFor); tests replace it.
  std::function<std::optional<std::string>(const std::string&)> program;

  // The ffmpeg output arguments of one attempt (encoding, container options, format, and the
  // pipe the program reads; the address only chooses the container).
  static std::vector<std::string> outputArgs(const json& encode, const std::string& url);
  // The plain sentence for one ffmpeg log line.
  static std::string explain(const std::string& line, const std::string& serverText, const Destination& d);
  // Whether an address may be opened as a stream target (never a file, a pipe or another protocol).
  static bool streamAddress(const std::string& url);

  // Inner steps, reachable for tests of the supervision.
  void spawn(const std::shared_ptr<Entry>& e);
  void exited(const std::shared_ptr<Entry>& e, const FFmpegFeed* feed, int code);
  void progress(const std::shared_ptr<Entry>& e, const std::map<std::string, std::string>& report);
  void logLine(const std::shared_ptr<Entry>& e, const std::vector<std::string>& hidden, const std::string& line);
  void checkStall(const std::shared_ptr<Entry>& e, const FFmpegFeed* feed);

  static constexpr double quickRun = 5, resetRun = 20, stallAfter = 10, watchEvery = 5, parkedRestart = 0.4;
  static constexpr int giveUpAfter = 6;

 private:
  void schedule(const std::shared_ptr<Entry>& e, double delay);
  void syncFeeds();
  void changed();
  void log(const std::string& id, const std::string& line, bool error);
  void fail(const std::shared_ptr<Entry>& e, const std::string& error, bool logIt);

  std::map<std::string, std::shared_ptr<Entry>> items_;
  std::vector<std::string> order_;
  mutable std::mutex feedLock_;
  std::vector<std::shared_ptr<FFmpegFeed>> feeds_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
