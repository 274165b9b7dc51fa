// The runtime library, the device walk and the enumeration half of the bridge.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Platform/DeckLink/DeckLinkBridge.h"
#include "Platform/DeckLink/DeckLinkRuntime.h"
#include "Platform/Log/Log.h"

namespace DeckLink {
namespace {
std::atomic<bool> testLibrary{false};

std::vector<std::string> searchPaths() {
  std::vector<std::string> paths;
  const char* test = std::getenv("VL_DECKLINK_LIB");
  if (testLibrary.load() && test && *test) paths.emplace_back(test);
  paths.emplace_back("/usr/lib/libDeckLinkAPI.so");
  paths.emplace_back("/usr/local/lib/libDeckLinkAPI.so");
  paths.emplace_back("libDeckLinkAPI.so");  // the loader's own search
  return paths;
}

Runtime load() {
  for (const std::string& path : searchPaths()) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) continue;
    Runtime r;
    r.iterator = reinterpret_cast<Dl::IteratorFactory>(dlsym(h, Dl::kIteratorFactory));
    r.information = reinterpret_cast<Dl::ApiInformationFactory>(dlsym(h, Dl::kApiInformationFactory));
    if (r.iterator) return r;  // the library stays loaded for the process
    dlclose(h);
  }
  return {};
}

// A device that answers not even the status or attribute query speaks interface identifiers of
// a driver generation this build does not declare: it is left out, and said so once.
bool knows(Dl::Device* d) {
  return static_cast<bool>(query<Dl::Status>(d, Dl::Ids::status)) ||
         static_cast<bool>(query<Dl::Attributes>(d, Dl::Ids::attributes));
}

void unknownDevice() {
  static std::atomic<bool> said{false};
  if (said.exchange(true)) return;
  char version[64] = "";
  vldl_api_version(version, sizeof version);
  Log::line(std::string("DeckLink: a device of the installed driver") + (*version ? " " + std::string(version) : "") +
            " answers none of the interfaces this build knows; it is left out");
}

// Walks the devices with an input or an output; `visit` gets each with its index and keeps
// it by returning true.
template <typename Visit>
Ref<Dl::Device> walk(Visit visit) {
  const Runtime& rt = Runtime::shared();
  if (!rt.iterator) return {};
  Ref<Dl::Iterator> it(rt.iterator());
  if (!it) return {};
  int index = 0;
  for (;;) {
    Dl::Device* raw = nullptr;
    if (it->Next(&raw) != Dl::kOk || !raw) return {};
    Ref<Dl::Device> d(raw);
    if (!hasInput(d.p) && !hasOutput(d.p)) {
      if (!knows(d.p)) unknownDevice();
      continue;
    }
    if (visit(d.p, index++)) return d;
  }
}

template <typename T>
bool answers(Dl::Device* d, const Dl::Iid& id) {
  return static_cast<bool>(query<T>(d, id));
}
}  // namespace

void allowTestLibrary() { testLibrary.store(true); }

const Runtime& Runtime::shared() {
  static const Runtime once = load();
  return once;
}


void copyOut(const std::string& s, char* buffer, int64_t length) {
  if (!buffer || length < 1) return;
  size_t n = std::min<size_t>(s.size(), static_cast<size_t>(length - 1));
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
}

bool hasInput(Dl::Device* d) {
  return answers<Dl::Input<16>>(d, Dl::Ids::inputV16) || answers<Dl::Input<15>>(d, Dl::Ids::inputV15) ||
         answers<Dl::Input<14>>(d, Dl::Ids::inputV14);
}

bool hasOutput(Dl::Device* d) {
  return answers<Dl::Output<16>>(d, Dl::Ids::outputV16) || answers<Dl::Output<15>>(d, Dl::Ids::outputV15) ||
         answers<Dl::Output<14>>(d, Dl::Ids::outputV14);
}

Ref<Dl::Device> deviceAt(int index) {
  if (index < 0) return {};
  return walk([index](Dl::Device*, int i) { return i == index; });
}

std::unique_ptr<InIf> inputOf(Dl::Device* d) {
  if (auto in = query<Dl::Input<16>>(d, Dl::Ids::inputV16)) return std::make_unique<InImpl<16>>(std::move(in));
  if (auto in = query<Dl::Input<15>>(d, Dl::Ids::inputV15)) return std::make_unique<InImpl<15>>(std::move(in));
  if (auto in = query<Dl::Input<14>>(d, Dl::Ids::inputV14)) return std::make_unique<InImpl<14>>(std::move(in));
  return nullptr;
}

std::unique_ptr<OutIf> outputOf(Dl::Device* d) {
  if (auto o = query<Dl::Output<16>>(d, Dl::Ids::outputV16)) return std::make_unique<OutImpl<16>>(std::move(o));
  if (auto o = query<Dl::Output<15>>(d, Dl::Ids::outputV15)) return std::make_unique<OutImpl<15>>(std::move(o));
  if (auto o = query<Dl::Output<14>>(d, Dl::Ids::outputV14)) return std::make_unique<OutImpl<14>>(std::move(o));
  return nullptr;
}

}  // namespace DeckLink

using namespace DeckLink;

namespace {
// The device's busy item, or none.
std::optional<int64_t> busyItem(int32_t index) {
  Ref<Dl::Device> d = deviceAt(index);
  Ref<Dl::Status> st = query<Dl::Status>(d.p, Dl::Ids::status);
  int64_t v = 0;
  if (!st || st->GetInt(Dl::kBusyItem, &v) != Dl::kOk) return std::nullopt;
  return v;
}

// Walks the output's display modes; `visit` returns true to stop.
template <typename Visit>
bool eachMode(int32_t index, Visit visit) {
  Ref<Dl::Device> d = deviceAt(index);
  if (!d) return false;
  std::unique_ptr<OutIf> out = outputOf(d.p);
  Dl::DisplayModeIterator* raw = nullptr;
  if (!out || out->GetDisplayModeIterator(&raw) != Dl::kOk || !raw) return false;
  Ref<Dl::DisplayModeIterator> it(raw);
  for (int i = 0;; ++i) {
    Dl::DisplayMode* m = nullptr;
    if (it->Next(&m) != Dl::kOk || !m) return true;
    Ref<Dl::DisplayMode> mode(m);
    if (visit(mode.p, i)) return true;
  }
}
}  // namespace

extern "C" {

int32_t vldl_available(void) {
  const Runtime& rt = Runtime::shared();
  if (!rt.iterator) return 0;
  Ref<Dl::Iterator> it(rt.iterator());
  return it ? 1 : 0;
}

int32_t vldl_api_version(char* buffer, uint32_t length) {
  const Runtime& rt = Runtime::shared();
  if (!rt.information) return 0;
  Ref<Dl::ApiInformation> info(rt.information());
  const char* v = nullptr;
  if (!info || info->GetString(Dl::kVersionItem, &v) != Dl::kOk || !v) return 0;
  copyOut(text([v](const char** out) { return *out = v, Dl::kOk; }, ""), buffer, length);
  return 1;
}

int32_t vldl_device_count(void) {
  int32_t n = 0;
  walk([&n](Dl::Device*, int) {
    ++n;
    return false;
  });
  return n;
}

int32_t vldl_device_info(int32_t index, char* name, int32_t nameLength, int32_t* canCapture, int32_t* canPlay) {
  Ref<Dl::Device> d = deviceAt(index);
  if (!d) return 0;
  std::string n = text([&](const char** v) { return d->GetDisplayName(v); }, "");
  if (n.size() > 511) n.resize(511);  // read through a 512-byte buffer
  if (n.empty()) n = "Blackmagic device";
  copyOut(n, name, nameLength);
  if (canCapture) *canCapture = hasInput(d.p) ? 1 : 0;
  if (canPlay) *canPlay = hasOutput(d.p) ? 1 : 0;
  return 1;
}

int32_t vldl_device_capture_busy(int32_t index) {
  auto v = busyItem(index);
  return v ? static_cast<int32_t>(*v & 1) : -1;
}

int32_t vldl_out_busy(int32_t index) {
  auto v = busyItem(index);
  return v ? static_cast<int32_t>((*v >> 1) & 1) : -1;
}

int32_t vldl_out_mode_count(int32_t index) {
  int32_t n = 0;
  eachMode(index, [&n](Dl::DisplayMode*, int) {
    ++n;
    return false;
  });
  return n;
}

int32_t vldl_out_mode_info(int32_t index, int32_t mode, int32_t* code, char* name, int32_t nameLength, int32_t* width,
                           int32_t* height, int32_t* timeScale, int32_t* frameDuration, int32_t* interlaced) {
  bool found = false;
  eachMode(index, [&](Dl::DisplayMode* m, int i) {
    if (i != mode) return false;
    found = true;
    std::string n = text([&](const char** v) { return m->GetName(v); }, "");
    if (n.size() > 255) n.resize(255);
    copyOut(n, name, nameLength);
    int64_t duration = 0, scale = 0;
    m->GetFrameRate(&duration, &scale);
    uint32_t field = m->GetFieldDominance();
    if (code) *code = static_cast<int32_t>(m->GetDisplayMode());
    if (width) *width = static_cast<int32_t>(m->GetWidth());
    if (height) *height = static_cast<int32_t>(m->GetHeight());
    if (timeScale) *timeScale = static_cast<int32_t>(scale);
    if (frameDuration) *frameDuration = static_cast<int32_t>(duration);
    if (interlaced) *interlaced = field == Dl::kUpperFirst || field == Dl::kLowerFirst ? 1 : 0;
    return true;
  });
  return found ? 1 : 0;
}
}
