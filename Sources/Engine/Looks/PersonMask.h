#pragma once
// Person masks of sources for person keying, made off the main thread. Before a scene's pass
// opens, `capture` copies each person-keyed picture at the guide's size in a command buffer of
// its own and reads it back through a pixel-pack buffer; the copy goes to the segmenter once the
// GPU is done, so neither the scene's pass nor the main thread ever waits. Inside the pass the
// layer asks `mask` and gets the newest finished mask, or nothing before the first one. A source
// is segmented at most once per 1/15 s and never twice at the same time; 5 s after the last
// request its mask, room and smoothing go. Without a segmentation engine (Segmenter::shared()
// empty) no mask is ever made and person keying leaves the picture unkeyed, which is logged once
// a source. Main thread only, apart from the work on its own queue.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Engine/Looks/KeyAuto.h"
#include "Engine/Looks/MaskPass.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Gpu/GpuTexture.h"

class Compositor;
class PackBuffer;
class Segmenter;

class PersonMask {
 public:
  static PersonMask& shared();

  // Starts a segmentation of the source's picture when one is due; never inside a render pass.
  // `name` is the source's name for the log.
  void capture(const std::string& id, const std::string& name, Compositor& comp, const GpuTexture& frame, const json& key);
  // The newest finished mask (one channel, 480 wide) of the source, or null. No GPU work.
  TexturePtr mask(const std::string& id, const json& key);
  // The blurred room behind the person, while the source's latest options ask for a blur.
  TexturePtr room(const std::string& id) const;
  // The key colour and similarity picked from a picture's edges (see KeyAuto); waits for the GPU.
  static std::optional<KeyAuto::Pick> keyAuto(Compositor& comp, GpuTexture& picture);

  // Waits for queued passes and delivers their results (tests and scripts).
  bool settle(double seconds);
  bool holds(const std::string& id) const { return lastWanted_.count(id) > 0; }

 private:
  PersonMask() = default;
  void segment(const std::string& id, QImage picture, MaskOptions opts, std::shared_ptr<Segmenter> seg, QSize source);
  void finish(const std::string& id, std::optional<MaskResult> result, MaskOptions opts);
  void sweep(double now);

  SerialQueue queue_{"person-mask"};
  std::set<std::string> busy_;
  std::map<std::string, TexturePtr> masks_;
  std::map<std::string, TexturePtr> rooms_;
  std::map<std::string, double> last_;
  std::map<std::string, double> lastWanted_;
  std::map<std::string, MaskOptions> opts_;
  std::map<std::string, std::shared_ptr<PackBuffer>> packs_;  // one read-back buffer a source
  std::set<std::string> unkeyedNoted_;
  std::map<std::string, std::shared_ptr<MaskWork>> work_;  // touched only on the queue
};
