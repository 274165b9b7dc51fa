#pragma once
// The picture of a "bminput" source: one capture-card input opened through the card bridge.
// It keeps itself alive (a watchdog reopens a card that went quiet for 3 s, and retries a
// missing driver or device every 2 s) and stays held off, with a turn-on control in the panel,
// while the card is switched off here or busy in another app.
//
// Threads: creation, `start`, `stop`, `turnOn` and the status belong to the main thread;
// opening, closing and the watchdog's checks run on the queue "varnlight.decklink", which owns
// the capture handle and the held state; the sink runs on the bridge's thread. Work queued for
// an earlier start or stop finds the run generation moved on and does nothing.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Sources/DeckLinkSink.h"
#include "Engine/Sources/LiveSource.h"
#include "Platform/Dispatch/Dispatch.h"

class DeckLinkSource : public LiveSource, public std::enable_shared_from_this<DeckLinkSource> {
 public:
  explicit DeckLinkSource(Source spec);
  ~DeckLinkSource() override;

  void start() override;
  void stop() override;
  // The sources panel's turn-on control and --bm-turn-on: on here, then open.
  void turnOn();
  bool isHeld() const { return isHeld_; }
  // Any thread: the status shown on the main thread (the last one posted wins).
  void say(std::string text);
  // Bridge thread: one packet of interleaved 16-bit sound into the source's feed (first two
  // channels; one channel is doubled).
  void receiveAudio(const int16_t* samples, int frames, int channels);
  const DeckLinkSink& sink() const { return *sink_; }

  // The card names for indexes 0 … count − 1 (both capture and playout cards); empty without
  // a driver.
  static std::vector<std::string> devices();
  // The driver's version text; none when it cannot be read.
  static std::optional<std::string> driverVersion();
  // "1080i59.94", "720p50", "1080PsF23.98": lines, scan and rate (fields a second when interlaced).
  static std::string modeLabel(int height, double fps, int fieldKind);
  // The card index a record's "device" names among `names`; none when it names no card.
  static std::optional<int> deviceIndex(const json& raw, const std::vector<std::string>& names);

  // The test switches, read once from the command line.
  struct Switches {
    bool log = false;             // --bm-turn-on given: status changes are logged
    std::string turnOn;           // the source id it names
    std::optional<int32_t> busy;  // --bm-busy: replaces the busy test, the card is never opened
  };
  static Switches switchesOf(const std::vector<std::string>& args);
  static const Switches& switches();

 private:
  struct State;  // queue-owned
  void open();
  void setHeld(const std::string& text);
  void watch(uint64_t generation);
  bool current(uint64_t generation);
  uint64_t bump();
  void onQueue(std::function<void(DeckLinkSource&)> task);

  std::unique_ptr<DeckLinkSink> sink_ = std::make_unique<DeckLinkSink>();
  std::unique_ptr<State> state_;
  std::mutex genLock_;
  uint64_t runGen_ = 0;
  bool isHeld_ = false;  // main thread
  Timer watchdog_;       // main thread; its checks run on the queue
  std::vector<float> left_, right_;  // bridge thread
  std::unique_ptr<SerialQueue> queue_;
};
