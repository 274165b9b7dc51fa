#include "Output/Record/Multitrack.h"

#include <ctime>

#include "Audio/AudioEngine.h"
#include "Helpers/Files.h"
#include "Model/AppSettings.h"
#include "Output/Audio/StemTap.h"
#include "Output/FFmpeg.h"
#include "Output/Output.h"
#include "Output/Record/IsoRecorder.h"
#include "Output/Record/MultitrackMux.h"
#include "Output/Record/MultitrackSession.h"
#include "Output/Record/Recorder.h"
#include "Output/Record/RecordingNames.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Log/Log.h"

Multitrack& Multitrack::shared() {
  static Multitrack* m = new Multitrack;  // lives to the end of the process
  return *m;
}

Multitrack::Multitrack() : q_(std::make_unique<SerialQueue>("multitrack.write")) {}

void Multitrack::install() {
  timer_.repeat(1.0, [this] { follow(); });
}

void Multitrack::follow() {
  auto& iso = IsoRecorder::shared();
  bool recording = Output::shared().recorder().armed() || iso.on();
  if (!recording) {
    if (on()) stop();
    return;
  }
  bool wanted = wantedOverride.value_or(AppSettings::shared().uiBool("multitrack", false));
  if (wanted && !on()) start(iso.on() ? std::optional<std::string>(iso.dir()) : std::nullopt);
  if (!wanted && on()) stop();
}

std::vector<std::string> Multitrack::titles() const {
  return current_ ? current_->titles() : std::vector<std::string>{};
}

void Multitrack::changed() {
  auto observers = onChange;
  for (auto& fn : observers)
    if (fn) fn();
}

namespace {
void attach(const std::string& channelId, std::shared_ptr<StemTap> tap) {
  AudioEngine::shared().setStem(channelId, std::move(tap));
}
}  // namespace

void Multitrack::start(std::optional<std::string> into) {
  if (on()) return;
  std::string dir;
  if (into) {
    dir = *into;  // files in it never replace what is there
  } else {
    // A dated folder of its own: one that exists already is not reused.
    dir = OutputSettings::recordingDir();
    std::string name = RecordingNames::folderName(std::time(nullptr));
    dir = RecordingNames::freePath(dir, name, "");
  }
  if (!Files::makeFolders(dir)) {
    Output::shared().addLog("multitrack", "Multitrack: could not make " + dir, true);
    return;
  }
  std::vector<MultitrackSession::Channel> channels;
  for (const auto& c : AudioEngine::shared().channels) channels.push_back({c->id, c->name});
  auto session = MultitrackSession::open(dir, channels, *q_);
  if (!session) return;
  current_ = session;
  dir_ = dir;
  session->begin(attach);
  size_t n = session->titles().size();
  Output::shared().addLog("multitrack", "Multitrack: recording " + std::to_string(n) + " tracks to " + dir, false);
  Output::notify("Multitrack", "Multitrack: recording " + std::to_string(n) + " tracks");
  changed();
}

void Multitrack::stop() {
  if (!current_) return;
  auto session = std::move(current_);
  std::string dir = session->dir();
  session->end(attach, [dir](std::vector<MultitrackSession::Kept> kept) {
    std::vector<MultitrackMux::Input> inputs;
    for (const auto& k : kept) inputs.push_back({k.title, k.path, k.startHost});
    size_t count = kept.size();
    MultitrackMux::run(dir, inputs, FFmpeg::path(), [count](bool ok, const std::string& message) {
      Output::shared().addLog("multitrack", message, !ok);
      if (ok)
        Output::notify("Multitrack", "Multitrack saved: " + std::to_string(count) + " tracks in Multitrack.mov, plus a file per track");
      else
        Output::notify("Multitrack", "Multitrack: the separate track files are saved (" + message + ")");
    });
  });
  changed();
}
