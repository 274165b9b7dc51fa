#include "Studio/Thumbs/ThumbSignature.h"

#include "Engine/Sources/ImageSource.h"
#include "Engine/Sources/LiveSource.h"
#include "Engine/VideoPicture.h"

#include <typeinfo>

namespace ThumbSignature {
namespace {
// FNV-1a over the bytes fed in, in order.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  void add(uint64_t v) { bytes(&v, sizeof v); }
  void add(const std::string& s) {
    add(uint64_t(s.size()));
    bytes(s.data(), s.size());
  }
};

void addLayers(Hash& hash, const std::vector<Layer>& layers, const std::map<std::string, PicturePtr>& pictures, uint64_t tick) {
  for (const Layer& layer : layers) {
    if (layer.hidden) continue;
    hash.add(layer.src);
    auto it = pictures.find(layer.src);
    hash.add(frameCounter(it == pictures.end() ? nullptr : it->second.get(), tick));
  }
}
}  // namespace

uint64_t frameCounter(const Picture* picture, uint64_t tick) {
  if (!picture) return 0;
  if (auto* live = dynamic_cast<const LiveSource*>(picture)) return uint64_t(live->framesReceived());
  if (auto* video = dynamic_cast<const VideoPicture*>(picture)) return uint64_t(video->framesDecoded);
  if (typeid(*picture) == typeid(ImageSource)) {
    TexturePtr tex = picture->texture();
    return tex ? tex->version() : 1;
  }
  return tick;
}

std::vector<std::string> shown(const ThumbContent& content, const std::optional<Scene>& drawn) {
  std::vector<std::string> ids;
  if (content.kind == ThumbContent::Kind::source) return {content.id};
  if (content.kind == ThumbContent::Kind::program) return ids;
  const Scene* scene = content.kind == ThumbContent::Kind::made ? &content.made : drawn ? &*drawn : nullptr;
  if (!scene) return ids;
  for (const Layer& layer : scene->layers)
    if (!layer.hidden) ids.push_back(layer.src);
  return ids;
}

uint64_t of(const ThumbContent& content, const std::optional<Scene>& drawn, const std::map<std::string, PicturePtr>& pictures,
            uint64_t rev, uint64_t tick, uint64_t programFrames) {
  Hash hash;
  hash.add(rev);
  switch (content.kind) {
    case ThumbContent::Kind::scene:
      hash.add(content.id);
      if (drawn) addLayers(hash, drawn->layers, pictures, tick);
      break;
    case ThumbContent::Kind::source: {
      hash.add(content.id);
      auto it = pictures.find(content.id);
      hash.add(frameCounter(it == pictures.end() ? nullptr : it->second.get(), tick));
      break;
    }
    case ThumbContent::Kind::made: addLayers(hash, content.made.layers, pictures, tick); break;
    case ThumbContent::Kind::program: hash.add(programFrames); break;
  }
  return hash.h;
}
}  // namespace ThumbSignature
