// The show's stinger list and its selection, the player that plays the selected one, and the
// clip's picture over the program while it plays.
#include <QFileInfo>
#include <chrono>

#include "Engine/Engine.h"
#include "Graphics/GfxQuad.h"
#include "Graphics/Gpu/GfxGPU.h"
#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"

namespace {
std::string base36(uint64_t v) {
  std::string out;
  do {
    out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]);
    v /= 36;
  } while (v);
  return out;
}

std::string idOf(const json& record) { return record.contains("id") && record["id"].is_string() ? record["id"].get<std::string>() : ""; }
}  // namespace

const json* Graphics::selectedStinger() const {
  if (!stingerId) return nullptr;
  for (const auto& s : stingers)
    if (idOf(s) == *stingerId) return &s;
  return nullptr;
}

void Graphics::addStinger(const std::string& path) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string id = "stg" + base36(uint64_t(std::max<int64_t>(ms, 0)));
  stingers.push_back({{"id", id}, {"name", QFileInfo(QString::fromStdString(path)).fileName().toStdString()}, {"path", path}, {"cutMs", nullptr}});
  selectStinger(id);
}

void Graphics::selectStinger(const std::optional<std::string>& id) {
  stingerId = id;
  const json* record = selectedStinger();
  stinger->load(record ? std::optional<json>(*record) : std::nullopt);
  changed();
}

void Graphics::removeStinger(const std::string& id) {
  auto it = std::find_if(stingers.begin(), stingers.end(), [&](const json& s) { return idOf(s) == id; });
  if (it == stingers.end()) return;
  bool wasSelected = stingerId && *stingerId == id;
  size_t index = size_t(it - stingers.begin());
  stingers.erase(it);
  if (!wasSelected) return changed();
  if (stingers.empty()) return selectStinger(std::nullopt);
  selectStinger(idOf(stingers[std::min(index, stingers.size() - 1)]));
}

void Graphics::setStingerCut(double ms) {
  if (!stingerId) return;
  for (auto& s : stingers)
    if (idOf(s) == *stingerId) {
      s["cutMs"] = std::isfinite(ms) ? json(ms) : json(nullptr);
      stinger->load(s);
      changed();
      return;
    }
}

void Graphics::drawStinger(const Frame& f) {
  TexturePtr tex = stinger->playing() ? stinger->texture() : nullptr;
  if (!tex) return;
  SpriteU u = GfxQuad::quad(QRectF(0, 0, f.W, f.H), f.W, f.H, 1);
  u.straight = stinger->straight() ? 1 : 0;
  f.gpu.drawSprite(f.pass, *tex, u, QRectF(0, 0, f.W, f.H), QSize(int(f.W), int(f.H)));
}
