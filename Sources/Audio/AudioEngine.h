#pragma once
// The mixer: one shared instance that owns the channels, the master, meeting and monitor
// settings, the loudness meter, the stream-mix assignment, the output device and the tables
// the render callback reads. Main thread only; the render side is `mixer` (see Mixer.h).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Audio/AudioChannel.h"
#include "Audio/Loudness.h"
#include "Audio/Mixer.h"
#include "Model/Studio.h"
#include "Platform/AudioDevice/AudioDevice.h"
#include "Platform/Dispatch/Dispatch.h"

class AudioEngine {
 public:
  using ChannelPtr = std::shared_ptr<AudioChannel>;

  // What the mixer needs of the production engine, filled by the program at start-up.
  struct Host {
    std::function<const Studio*()> studio;                           // the engine's show, none before it exists
    std::function<void(const std::function<void(Studio&)>&)> edit;   // one edit transaction
    std::function<void(const std::string& line, bool error)> outputLog;  // the output pipeline's log
    std::function<std::string()> activeSide;  // "studio" or "streamer" while the views are separate, else empty
    std::function<std::string(const Source&)> sideOf;  // a source's side: "studio", "streamer" or "both"
    std::function<std::vector<std::string>()> destinations;  // ids of the enabled destinations, in order
    // The stream mix of each destination id and of the recording ("rec") changed.
    std::function<void(const std::map<std::string, int>&)> mixesChanged;
  };
  struct Monitor {
    bool on = false;
    std::string deviceId;
    double level = 0.8;
    std::string voice = "auto";
    std::string pvwDevice;
    bool pvw = false;
  };
  struct Protect {
    bool speakers = false, feedback = false;
  };
  struct Feedback {
    std::string id, name;
    int hz = 0;
    double at = 0;
  };

  static AudioEngine& shared();
  AudioEngine();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  Host host;

  // Show record (AudioEngineRecord.cpp).
  void load(const Studio& studio);
  json audioJSON() const;
  json mixOrderJSON() const;
  void commit();
  void scheduleSave();

  // Channel sync, mixes and hearing (AudioEngineSync.cpp).
  void sync(const Studio& studio);
  void syncMixes(const std::vector<std::string>& destinations);
  // The same for the host's enabled destinations.
  void syncMixes();
  bool hears(AudioChannel& channel);
  void applyChannel(AudioChannel& channel);
  void applyAll();
  void applySleep(bool notify);
  uint8_t mixMask(const AudioChannel& channel) const;
  // Audio follows video (AudioEngineFollow.cpp): program levels and preview ids from the engine's tick.
  void followVideo(const std::map<std::string, float>& levels, const std::set<std::string>& preview);

  // Tables for the render thread (AudioEngine.cpp).
  void publishTable();
  void dropRetired();
  void setProgramSink(std::shared_ptr<ProgramSink> sink);
  void setStem(const std::string& channelId, std::shared_ptr<AudioSink> stem);
  void setGuestReturns(std::vector<MixTable::GuestReturn> returns);

  // Channel controls (AudioEngineControls.cpp).
  ChannelPtr channel(const std::string& id) const;
  void setGain(const std::string& id, double gain);
  void setMute(const std::string& id, bool mute, bool follow);
  void setFx(const std::string& id, const json& patch);
  void resetChannel(const std::string& id);
  void move(const std::string& id, const std::string& to, bool after);
  void setMasterGain(double gain);
  void setMeetGain(double gain);
  void setLimiter(bool on);
  void setLoudGuard(bool requested, std::optional<double> target);
  void resetLoudness();
  // The host's microphone switch: the "micMuted" setting applied to `switchMics`.
  void applyMicMute();
  std::vector<ChannelPtr> switchMics() const;

  // Audio actions (AudioEngineActions.cpp).
  void toggleMic();
  void quickMusic();
  // The first visible music channel, or none.
  ChannelPtr musicBed() const;
  void musicCmd(const std::string& id, MusicBed::Command command);
  // The music channel's gain one 0.05 step up (never above +6 dB) or down.
  void musicStep(bool up);
  // What the actions show, empty until the views that show them exist.
  std::function<void(const std::string& channelId)> openChannelSheet;
  std::function<void(const std::string& text)> toastGuess;
  bool actionsInstalled = false;

  // Channel lifecycle (AudioEngineChannels.cpp).
  ChannelPtr makeMic(const json& record);
  ChannelPtr makeMusic(const json& record);
  void addGuest(const Source& source, std::shared_ptr<AudioFeed> feed);
  std::string channelName(const Source& source) const;
  void feedAppeared(const std::shared_ptr<AudioFeed>& feed);
  void setGuestName(const std::string& id, const std::string& name);
  void removeGuestChannel(const std::string& id);
  // A channel of the program's own player (its own feed). `strip` shows it in the mixer; a
  // monitor-only one is heard by the operator alone, never on air.
  ChannelPtr addPlayerChannel(const std::string& id, const std::string& name, double gain, const std::string& afv, bool strip,
                              bool monitorOnly = false);
  void removePlayerChannel(const std::string& id);
  std::shared_ptr<AudioFeed> padsFeed();
  void removeChannel(const std::string& id);
  void sortChannels();

  // Monitor, talkback and meeting (AudioEngineMonitor.cpp).
  void setMonitor(bool on);
  void applyMonitorGains(float tau);
  // Re-applies every channel, shown and hidden, with whether the monitor hears it (which also
  // drops its preview tap). Preview is heard only through the monitor: no separate output to close.
  void syncPreviewOutput();
  void setCue(const std::string& id, bool on);
  void setMonitorDevice(const std::string& uid);
  void setMonitorVoice(const std::string& voice);
  void setStreamMuted(bool muted);
  std::shared_ptr<AudioFeed> talkAdd(const std::string& id);
  void talkRemove(const std::string& id);
  void talkSet(const std::string& id, bool on);
  void talkRoute(const std::string& id, const std::string& to);
  std::shared_ptr<AudioFeed> meetingFeedStart();
  void meetingFeedStop();
  int meetingSends() const;
  // The host hears the meeting through the monitor (a hidden monitor-only channel).
  void meetingListen(bool on);
  std::function<void(const std::string& text)> onInfo;  // a short notice for the operator

  // Meter tick and protection (AudioEngineTick.cpp).
  void tick();
  void protectTick();
  std::string logLine();

  // Output device (AudioEngineOutput.cpp).
  void startOutput(bool force, bool fallback);
  void stopOutput();
  AudioBackend& backend();
  // Uses this backend instead of choosing one (tests, the null device).
  void useBackend(std::unique_ptr<AudioBackend> backend);

  // Opens the output and starts the meter tick when they are not running yet (load does this
  // for a show; a head-less run or the log switch needs the mixer running without one).
  void start();
  // Launch switch --audio-log: one diagnostic line a second from the meter tick.
  static void logFromArgs();

  // State (see the field notes in the .cpp files).
  std::vector<ChannelPtr> channels, hiddenChannels;
  std::vector<std::string> order;
  Studio studio;
  json loadedAudio = json::object();
  double masterGain = 1, meetGain = 1;
  bool limiter = false, loudGuard = false;
  double loudTarget = -16, guardDb = 0;
  Monitor monitor;
  std::string monitorLabel, monitorUID, monitorNote;
  bool monitorOwnSpeakers = false, monitorIsMicMixer = false, monitorSpeakers = false;
  bool monitorHeldOn = false, monitorNative = false;
  Protect protect;
  bool monDimmed = false;
  double lastTalk = 0;
  struct FeedbackWatch {
    double last = -1e9, actedAt = -1e9;  // milliseconds
    int n = 0, bin = -1;
    float startDb = 0;
  } fb;
  std::function<void(const Feedback&)> onFeedback;
  float masterLevel = -90, meetLevel = -90, monitorLevel = -90;
  LoudnessMeter loudness;
  std::vector<double> lufsHistory;
  std::vector<std::function<void()>> onChange, onMeter, onStreamMuted;
  std::map<std::string, int> mixAssign;
  std::map<int, std::set<std::string>> mixExclusions;
  std::map<std::string, std::string> guestNames;
  std::set<std::string> nativeVideos;
  bool streamMuted = false, meetingListening = false, monitorOnForMeeting = false;
  bool log = false;
  int loads = 0;
  Mixer mixer;

  // Output state.
  bool running = false, outWanted = false, outOnFallback = false, outReopenPending = false;
  double outStartedAt = 0, outTriedAt = 0, beatAt = 0, mixerCheckedAt = 0;
  int outRetries = 0;
  int64_t beatSeen = 0;
  std::string outDevice;

 private:
  struct Talk {
    std::shared_ptr<TalkCore> core;
    bool on = false;
    std::string to = "host";
  };
  void notify();
  void checkMicMixer();
  void feedbackTick(double nowMs);
  void pickDevice(std::string& uid);
  double now() const;

  std::map<std::string, Talk> talks_;
  std::shared_ptr<AudioFeed> meetFeed_;
  std::shared_ptr<ProgramSink> program_;
  std::map<std::string, std::shared_ptr<AudioSink>> stems_;
  std::vector<MixTable::GuestReturn> guestReturns_;
  std::unique_ptr<AudioBackend> backend_;
  std::unique_ptr<AudioOutput> output_;
  std::string lastDefault_;
  Timer saveTimer_, meterTimer_, reopenTimer_;
  bool loading_ = false;
  double lufsHistAt_ = 0, logT0_ = 0;
  int logTick_ = 0;
  std::map<std::string, float> logPeaks_;
  bool followNotifyPending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // lets a queued call see the engine is gone
};
