#pragma once
// Puts one source full on Program in its own scene (a slide deck, a video, a page, a board…)
// and later returns to what was on before. The program scene and the operator's preview are
// remembered when the first feature starts, so stopping a chain of features returns to the
// scene before the first. A 0.25 s watch notices the operator taking another scene (the
// feature ends, nothing is taken back) and a featured video that has finished (it returns).
// A feature asked for during a transition starts when the transition is over.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Dispatch/Dispatch.h"

class SourceFeature {
 public:
  static SourceFeature& shared();

  void present(const std::string& kind, const std::string& sourceId, bool full = false);
  void stop();
  bool onAir() const;
  // Forgets a source or scene that is gone (a removed source ends its feature).
  void forget(const std::string& id);

  std::string kind, src, scene;
  std::vector<std::function<void()>> onChange;
  // The scene a Streamer feature would use; none until the call stage exists.
  std::function<std::optional<std::string>(const std::string& kind, const std::string& src, bool full)> featureScene;

  // The source's solo scene, made when there is none; none without an engine.
  static std::optional<std::string> soloScene(const std::string& sourceId);

 private:
  SourceFeature() = default;
  void watch();
  void tick();
  void notify();
  void clear();
  std::string back_, keepPreview_, userPreview_;
  bool started_ = false;
  struct Pending {
    std::string kind, src;
    bool full = false;
  };
  std::optional<Pending> pending_;
  Timer timer_;
};
