#pragma once
// The picture of a "screen" source: one display (or part of it), one window or the largest
// window of one application, found again from the source's memo ("screen": "kind",
// "displayId", "app", "title") and read on a capture thread of its own at 30 frames a second
// (60 with "motion"). Frames carry no time: they are shown at the next regular tick. With
// "sound", other programs' sound goes into the source's feed: the window's or application's
// own program, or for a display every program but this one. An Android phone source
// ("android") shows the window that mirrors the phone, with its sound.
#include <QRect>
#include <QSize>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "Engine/Sources/LiveSource.h"
#include "Platform/Media/SoundFeed.h"
#include "Platform/ScreenCapture/ScreenCapture.h"

class ScreenSource : public LiveSource {
 public:
  explicit ScreenSource(Source spec);
  ~ScreenSource() override;
  void start() override;
  void stop() override;
  // A capture thread is running (one that gave up has ended: a new start begins again).
  bool capturing() const { return running_.load(); }
  // Lets one of this program's windows appear in a running display capture. A display read
  // from the X11 root already shows every window, so only the request is noted.
  void letThrough(uint32_t window);
  // Starts again on what the record names now; in a Wayland session the desktop's chooser asks
  // again instead of restoring the last choice.
  void restart();

  // What the memo names among what is there now: a display area, or a window. Nothing when
  // the saved choice cannot be found.
  struct Target {
    std::optional<uint32_t> window;
    QRect area;  // root coordinates (display kind)
    QSize out;   // the configured output size
    // The programs whose sound goes with it; empty for every other program. A window that
    // names no process lists 0, which no program matches.
    std::vector<uint32_t> soundOf;
  };
  static std::optional<Target> find(const Source& spec, const std::vector<ScreenCapture::Display>& displays,
                                    const std::vector<ScreenCapture::Window>& windows);
  // The window mirroring an Android phone: the first titled exactly "Android phone", else the
  // largest of the mirroring tool's; either more than 100 pixels a side. None without one.
  static std::optional<ScreenCapture::Window> findMirror(const std::vector<ScreenCapture::Window>& windows);

 private:
  void run(int64_t gen, std::string restoreToken);
  std::unique_ptr<ScreenCapture::Grabber> openPortal(const std::string& token);
  // Sets the status on the main thread while `gen` is still current.
  void say(int64_t gen, std::string text);
  std::thread thread_;
  std::atomic<bool> quit_{false};
  std::atomic<bool> running_{false};
  std::shared_ptr<std::atomic<int64_t>> gen_ = std::make_shared<std::atomic<int64_t>>(0);
  std::shared_ptr<FramePool> pool_ = FramePool::make(3);
  std::shared_ptr<SoundFeed> sound_;  // set by start when the record asks for sound
  // The desktop's last restore token (main thread): each is good for one start, so the newest
  // is kept here as well as in the record, which does not reopen the picture for it.
  std::string restoreToken_;
};
