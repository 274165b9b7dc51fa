#pragma once
// The streamer capture: puts one outside input on the output in place of the studio program (a
// camera, an NDI source, a test pattern with a tone, or an outside encoder publishing RTMP to
// this computer). The studio's program, monitors and mixer keep running untouched; only what
// the output encodes and sends changes. The mode is the setting "sourceMode".
//
// Threads: everything runs on the main thread except `audio`, which runs on the "Program audio"
// thread and reads only the sound link (CaptureSound).
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Output/AudioChunk.h"
#include "Output/Capture/CaptureSound.h"

using json = nlohmann::json;
class AudioFeed;
struct CaptureDevice;
class GpuTexture;
class Ingest;
class LiveSource;
using TexturePtr = std::shared_ptr<GpuTexture>;

class Capture {
 public:
  enum class Status { idle, connecting, live };
  static std::string text(Status status);

  // Made on first use; tells the output to ask it for pictures and sound.
  static Capture& shared();
  // The shared capture when it has been made, else nothing (the quit path makes none).
  static Capture* ifMade();
  Capture();
  ~Capture();

  // The setting "sourceMode" when it is text, else "studio"; read fresh every time.
  static std::string mode();
  // "rtmp://127.0.0.1:<port>/live": port 1935, or VARNLIGHT_INGEST_PORT in a test run.
  static const std::string& ingestAddr();
  static std::string ingestAddr(bool testRun, const char* port);
  // The names of the cameras a capture may use, in device order: the program's own virtual
  // camera and anything else named after it are left out.
  static std::vector<std::string> cameras();
  static std::vector<std::string> cameras(const std::vector<CaptureDevice>& devices);
  // The output log's label of a mode ("Encoder ingest"…); the mode itself when it has none.
  static std::string label(const std::string& mode);
  // The camera record's "res" of a "size" setting ("1280x720"), when it holds exactly two
  // whole numbers.
  static std::optional<json> resolution(const std::string& size);

  // A device input of a mode ("camera", "ndi"): makes and starts the live source of a record,
  // its sound going into the feed. Registered by the source kinds that can open devices.
  using Input = std::function<std::shared_ptr<LiveSource>(const json& record, std::shared_ptr<AudioFeed> feed)>;
  static std::map<std::string, Input>& inputs();

  void start();
  void stop();
  // Runs on every settings change: switching to "rtmp" starts the listener, switching away
  // stops a running ingest.
  void modeChanged();

  // The capture picture of this frame (the first one turns the status "live").
  TexturePtr texture();
  // What the output encodes in place of the program: nothing while idle, else the capture
  // picture, or black while there is none.
  TexturePtr outputTexture();
  // "Program audio" thread: the capture sound replacing a program chunk (at most 8192 frames),
  // nothing while idle. Never waits on the main thread.
  std::optional<AudioChunk> audio(const AudioChunk& program);

  Status status = Status::idle;
  std::vector<std::function<void()>> onChange;
  std::string lastError;
  std::string kind;  // the mode the running capture started in; empty when idle
  std::shared_ptr<LiveSource> source;
  std::shared_ptr<Ingest> ingest;

 private:
  void changed();
  void setStatus(Status next);
  void log(const std::string& line, bool error);
  std::shared_ptr<AudioFeed> newSound(const std::string& id);
  void startIngest(const json& record, bool listen);
  void encoderLeft();

  CaptureSound sound_;
  std::string lastMode_;
  TexturePtr black_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
