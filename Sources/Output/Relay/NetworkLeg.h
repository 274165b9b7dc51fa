#pragma once
// The network side of a relay. The ffmpeg child encodes and muxes into a pipe; this thread
// copies those bytes into a libavformat connection opened on the real address (RTMP, RTMPS,
// SRT), so the address and its key never appear in a child's arguments or environment.
// The library's log lines of the connection (the server's own words included) and the final
// error come back through `onLine`, called on the leg's thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <cstdarg>
#include <cstdint>

class NetworkLeg : public std::enable_shared_from_this<NetworkLeg> {
 public:
  // Connecting (DNS, TCP, handshake, publish) must finish within this; a stop interrupts it sooner.
  static constexpr double openTimeout = 10;
  // One blocked write gives up after this; longer than the relay's stall watchdog, which acts first.
  static constexpr double writeTimeout = 30;

  // Starts copying from `fd` (the pipe's read end, taken over) to `url`. Over RTMP every read
  // goes to the connection at once; over SRT the connection's packet size decides (whole
  // 1316-byte payloads of MPEG-TS). `onLine` gets each log line of the connection and `onEnd`
  // its end (the connection failed or the pipe ended); both are called on the leg's thread.
  static std::shared_ptr<NetworkLeg> start(int fd, std::string url,
                                           std::function<void(const std::string& line)> onLine,
                                           std::function<void()> onEnd);
  ~NetworkLeg();
  NetworkLeg(const NetworkLeg&) = delete;
  NetworkLeg& operator=(const NetworkLeg&) = delete;

  // Interrupts a blocked connect or write and ends the thread without waiting for it. Any thread.
  void stop();
  // Lets the leg send what it holds for at most `seconds` more, then interrupts it. Any thread.
  void finish(double seconds);
  // Bytes the connection has taken.
  int64_t sent() const { return sent_.load(); }
  // The connection failed or the pipe ended; set before the pipe is closed.
  bool ended() const { return ended_.load(); }
  // CPU seconds the leg's thread has used so far.
  double cpuSeconds() const;

 private:
  NetworkLeg() = default;
  void run();
  void copy(struct AVIOContext* io);
  void say(const std::string& line);
  bool quiet() const;  // stopped or finishing: a failure from here on is no news
  void countCpu();
  friend int networkLegInterrupt(void*);
  friend void networkLegLog(void*, int, const char*, va_list);

  int fd_ = -1;
  int wake_ = -1;
  std::string url_;
  bool rtmp_ = true;  // FLV over RTMP: each read goes out at once, Nagle off
  std::function<void(const std::string&)> onLine_;
  std::function<void()> onEnd_;
  std::atomic<bool> stop_{false}, ended_{false};
  std::atomic<int64_t> sent_{0};
  std::atomic<int64_t> deadlineNs_{0};  // steady clock; the interrupt callback gives up after it
  std::atomic<int64_t> finishByNs_{INT64_MAX};
  std::atomic<int64_t> cpuNs_{0};
  std::string partial_;  // a log line the library has not finished yet
  int printPrefix_ = 1;
};
