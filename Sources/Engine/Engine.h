#pragma once
// The production engine: owns the show's studio, a picture for every source, program and
// preview, the running transition, the program and preview textures, and the hook lists
// through which the rest of the system learns about changes and draws into each frame.
// One engine per run; main thread only (no field is locked).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Compositor.h"
#include "Engine/Picture.h"
#include "Model/Studio.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuTexture.h"

class Engine {
 public:
  struct Trans {
    double t0 = 0;
    bool manual = false;
    double p = 0;
    std::string type;
    double ms = 0;
  };
  struct Frame {
    double x = 0, y = 0, w = 0, h = 0, radius = 0, tilt = 0;
  };
  struct LayerAnim {
    double t0 = 0;
    std::optional<Frame> from;  // none: the layer is new in the layout
  };
  struct Ghost {
    Layer layer;
    double t0 = 0;
  };
  struct SceneAnim {
    std::map<std::string, LayerAnim> layers;
    std::vector<Ghost> ghosts;
  };
  struct BgFade {
    double t0 = 0;
    Scene from;
    PicturePtr pic;
  };
  struct Wait {
    std::string name, why;
    double at = 0;
  };
  struct FullPreviewDue {
    int id = 0;
    std::function<bool(double)> due;
  };
  struct StageStat {
    double sources = 0, scenes = 0, graphics = 0, rest = 0, onFrame = 0, reflow = 0;
  };

  // Nothing when the compositor cannot be made (no usable OpenGL 4.3 context).
  static std::unique_ptr<Engine> make(const Studio& studio);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The run's engine once the shell stored it; nothing before.
  static Engine* shared();
  static void setShared(Engine* engine);

  Studio studio;
  std::unique_ptr<Compositor> comp;
  std::map<std::string, PicturePtr> pictures;
  std::map<std::string, Source> specs;
  std::string programId;
  std::string previewId;
  std::string transitionType = "fade";
  double transitionMs = 500;
  std::optional<Trans> trans;
  bool stingerSwapped = false;
  TexturePtr programTex, previewTex, aTex, bTex;

  std::vector<std::function<void()>> onChange;
  std::vector<std::function<void()>> onFrame;
  std::vector<std::function<void(double hostTime)>> onTick;
  std::vector<std::function<void(CommandBuffer&, GpuTexture&)>> programOverlays;
  std::vector<std::function<void(CommandBuffer&, GpuTexture&, const Scene*)>> sceneOverlays;
  std::vector<std::function<void(CommandBuffer&, GpuTexture&)>> onProgramFrame;
  std::vector<std::function<void(CommandBuffer&, GpuTexture&)>> previewOverlays;
  std::vector<std::function<void()>> onStudioChange;

  long frameCount = 0;
  std::map<std::string, Wait> airWait, pvwWait;
  double bgSecs = 0.65;
  std::map<std::string, SceneAnim> anims;
  std::map<std::string, BgFade> bgFades;
  std::map<std::string, std::string> bgSigs;
  std::optional<std::string> camOffSource;
  std::optional<bool> camOffSeen;
  bool camOffJustSet = false;
  std::map<const Picture*, PicturePtr> opened;
  TexturePtr fullPreviewTex;
  long fullPreviewAsked = -1000;
  std::vector<FullPreviewDue> fullPreviewDue;
  int fullPreviewDueIds = 0;
  int previewWatchIds = 0;
  bool previewWatched = false;  // in the last tick
  double tickTime = 0;
  double frameTime = 0;
  long fullPreviewRenders = 0;
  bool cropV2Pending = false;
  bool holdVideos = false;
  std::map<std::string, Source> liveSpecs;
  std::map<std::string, Source> programSpecs;
  std::map<std::string, std::map<std::string, std::string>> voiceVia;
  double housekeptAt = 0;
  std::function<bool()> acceptsTick;
  bool previewEveryTick = false;
  // Whoever shows the preview (a monitor, a thumbnail, an editor, a consumer) says while it is
  // visible; with none visible, no preview output and no full-size request, the preview scene
  // is not rendered at all. The first tick in which one is visible renders it at once.
  struct PreviewWatch {
    int id = 0;
    std::function<bool()> visible;
  };
  std::vector<PreviewWatch> previewWatches;
  int addPreviewWatch(std::function<bool()> visible);
  void removePreviewWatch(int id);
  // Ticks in which something was drawn into `programTex` (a scene render or a transition's mix).
  long programDraws = 0;

  // A weak handle: queued jobs and observers hold this, never the engine itself.
  std::weak_ptr<Engine*> weak() const { return self_; }

  static StageStat stageStat;
  static bool cpuLog();

  // State (Engine.cpp).
  void load(const Studio& studio);
  PicturePtr picture(const std::string& id) const;
  std::optional<Source> spec(const std::string& id) const;
  std::optional<Source> programSpec(const std::string& id) const;
  std::optional<std::pair<double, double>> liveSize(const std::string& id) const;
  std::optional<std::string> liveStatus(const std::string& id) const;
  std::vector<long> videoFrameCounts() const;

  // Edit transaction (EngineUpdate.cpp).
  void edit(const std::function<void(Studio&)>& change);
  void update(const Studio& next);

  // Live pictures and specs (EngineLive.cpp).
  PicturePtr makePicture(const Source& source);
  void syncLive();
  void noteBackgrounds(const Studio* old, const std::map<std::string, PicturePtr>& oldPictures);
  std::optional<Compositor::BgFade> bgFade(const std::string& sceneId) const;
  void rebuildProgramSpecs();
  std::optional<Scene> drawable(const std::string& sceneId) const;
  std::set<std::string> sourceIds(const std::string& sceneId) const;

  // Frame tick (EngineTick.cpp).
  void tick(double hostTime);
  static void frameArrived();
  TexturePtr fullPreview(bool ask);
  int addFullPreviewDue(std::function<bool(double)> due);
  void removeFullPreviewDue(int id);

  // Switching (EngineSwitch.cpp).
  void setPreview(const std::string& sceneId);
  void take(std::optional<std::pair<std::string, double>> override = std::nullopt);
  void cut();
  void setTbar(double position);
  void abortTransition();
  bool isGliding(const std::string& sceneId) const;
  void finish();
  void dropTransition();

  // Staged source changes (EngineStaged.cpp).
  bool isStaged(const std::string& id) const;
  void publishSource(const std::string& id);
  bool mergeKeyMod(const std::string& sceneId, const std::optional<std::string>& only);

  // The scene as drawn this frame: playlist substitution, layout glides, side reflow.
  std::optional<Scene> frameScene(const std::string& sceneId);

  // What other subsystems fill in (EngineLinks); these call them when present.
  void gate();
  void mediaIn(const std::string& from, const std::string& to);
  void applyCamOff();
  // Audio follows video: a follow level for every source from where it is on air, shaped
  // like its picture (transitions, glides, ghosts, a stinger's cut point), handed to the mixer.
  void followVideo();
  // "afv dip" lines and the edit timing line: a test run with VL_AFV_LOG=1; fixed at first use.
  static bool afvLog();

 private:
  Engine() = default;
  std::shared_ptr<Engine*> self_ = std::make_shared<Engine*>(this);  // weak holds of queued jobs
  void swapped(const std::string& oldProgram);
  void previewFolderToScene();
  void followScene(std::map<std::string, float>& levels, const std::string& sceneId, double gain, double now) const;
  void followSource(std::map<std::string, float>& levels, const std::string& id, double c) const;
  bool previewTakeable() const;
  void housekeep();
  void cropV2();
  static bool cropV1(const Layer& layer);
  void noteCropV1();  // cropV2Pending = some layer still has a first-form crop
  void renderPreview(CommandBuffer& cb, bool& previewDone, bool& fullDone);
  void renderProgram(CommandBuffer& cb);
  bool drawLive(CommandBuffer& cb, GpuTexture& into);
  std::function<std::optional<std::string>(const Layer&)> missing(bool air);
  void startGlides(const Scene& before, const Scene& after, double now);
  void carryGlides(const Scene& before, const Scene& after);
  void callChange();
  void callStudioChange();
};
