#pragma once
// Plays the selected stinger clip for stinger transitions: the media player on the host clock,
// its newest picture uploaded once per engine frame (straight alpha for clips that carry it),
// its sound in the mixer's hidden "stinger" channel. Answers the engine where the cut lies and
// when the play-through is over. Main thread only; late seek completions are told apart by
// the run id.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Stinger.h"
#include "Platform/Frames/FrameUploader.h"

using json = nlohmann::json;

class AudioChannel;
class MediaPlayer;

class StingerPlayer : public Stinger {
 public:
  StingerPlayer();
  ~StingerPlayer() override;

  // Loads the stinger record {"path", "name", "cutMs"}, or unloads with nothing. The same path
  // again takes only the name and cut point over.
  void load(const std::optional<json>& record);
  bool start() override;
  void stop() override;
  bool playing() const override { return playing_; }
  bool seeking() const override { return seeking_; }
  double positionMs() const override;
  double cutPointMs() const override;
  bool finished() const override;
  std::string name() const override { return name_; }
  TexturePtr texture() const override { return texture_; }
  // Takes the picture for host time `host` into `texture` (engine tick, while playing).
  void update(double host);

  const std::string& path() const { return path_; }
  std::optional<double> cutMs() const { return cutMs_; }
  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }
  // Whether the texture holds straight (not premultiplied) alpha.
  bool straight() const { return straight_; }
  // The clip's length in milliseconds, none while it is not known.
  std::optional<double> durationMs() const override;
  MediaPlayer* player() const { return player_.get(); }
  // Readiness, an error or another clip.
  std::function<void()> onChange;

  static constexpr const char* kChannel = "stinger";

 private:
  void changed();
  double D() const { return durationMs().value_or(1000); }

  std::string path_, name_, error_;
  std::optional<double> cutMs_;
  bool ready_ = false, playing_ = false, ended_ = false, seeking_ = false, straight_ = false;
  double t0_ = 0;
  long runId_ = 0;
  TexturePtr texture_;
  std::unique_ptr<MediaPlayer> player_;
  std::unique_ptr<FrameUploader> uploader_;
  std::weak_ptr<AudioChannel> channel_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
