#include "Engine/CutProbe.h"

#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/Sources/VideoSource.h"
#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Helpers/Num.h"
#include "Helpers/Text.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace {
std::string lastChars(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

bool readable(std::string path) {
  if (path.rfind("~", 0) == 0) path = Files::home() + path.substr(1);
  QFileInfo f(QString::fromStdString(path));
  return f.isFile() && f.isReadable();
}

std::string typeName(const Picture& p) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(p).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(p).name();
  std::free(name);
  return out;
}

void layerLines(Engine& e) {
  auto scene = e.drawable(e.programId);
  if (!scene) return;
  for (const Layer& l : scene->layers) {
    auto spec = e.spec(l.src);
    PicturePtr pic = e.picture(l.src);
    std::string kind = pic ? typeName(*pic) : "nil";
    Log::line("cut probe: program layer " + (spec ? Text::cut(spec->name, 24) : "?") + " type=" + (spec ? spec->type : "?") +
              " picture=" + kind + " tex=" + (pic && pic->texture() ? "true" : "false") +
              " file=" + (spec && readable(spec->path) ? "true" : "false") + " path=" + (spec ? lastChars(spec->path, 40) : ""));
  }
}

std::string videoText(Engine& e) {
  auto scene = e.drawable(e.programId);
  if (!scene) return {};
  for (const Layer& l : scene->layers) {
    auto* v = dynamic_cast<VideoSource*>(e.picture(l.src).get());
    if (!v) continue;
    char buf[160];
    std::snprintf(buf, sizeof buf, " tex=%s playing=%s lag=%.2f t=%.2f decoded=%ld", v->texture() ? "true" : "false",
                  v->playing() ? "true" : "false", v->avLag, v->lastTime, v->framesDecoded);
    return " \u00b7 video " + Text::cut(v->spec().name, 18) + buf;
  }
  return {};
}

// 16 x 9 samples of the program picture, BGRA.
std::vector<uint8_t> sample(Engine& e) {
  if (!e.programTex) return {};
  int W = e.programTex->width(), H = e.programTex->height();
  std::vector<uint8_t> all = e.programTex->readBGRA();
  if (all.size() != size_t(W) * H * 4) return {};
  std::vector<uint8_t> out;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 16; ++x) {
      size_t i = (size_t((y * 2 + 1) * H / 18) * W + size_t((x * 2 + 1) * W / 32)) * 4;
      out.insert(out.end(), all.begin() + i, all.begin() + i + 4);
    }
  return out;
}

struct Probe {
  int f = -3;
  bool done = false;
};

void frame(Engine& e, Probe& p) {
  if (p.done) return;
  if (p.f == -3 || p.f == 1) layerLines(e);
  if (p.f == 0) {
    e.cut();
    const Scene* s = e.studio.scene(e.programId);
    Log::line("cut probe: CUT (program now " + (s ? s->name : std::string("-")) + ")");
  }
  std::vector<uint8_t> px = sample(e);
  if (!px.empty() && (p.f < 12 || p.f % 10 == 0))
    Log::line("cut probe: f=" + std::to_string(p.f) + " " + CutProbe::colourText(px) + videoText(e));
  if (++p.f >= 91) p.done = true;
}
}  // namespace

std::optional<CutProbe::Plan> CutProbe::plan(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--cut-probe") continue;
    if (i + 1 >= args.size()) return std::nullopt;
    auto t = Num::parse(args[i + 1]);
    if (!t || !std::isfinite(*t)) return std::nullopt;
    Plan p;
    p.at = *t;
    for (size_t k = i + 2; k < args.size() && args[k].rfind("--", 0) != 0; ++k) p.scenes.push_back(args[k]);
    return p;
  }
  return std::nullopt;
}

std::string CutProbe::colourText(const std::vector<uint8_t>& bgra) {
  long n = long(bgra.size() / 4), R = 0, G = 0, B = 0;
  if (n == 0) return "luma=0 rgb=0,0,0";
  for (long i = 0; i < n; ++i) {
    B += bgra[i * 4];
    G += bgra[i * 4 + 1];
    R += bgra[i * 4 + 2];
  }
  long luma = (3 * R + 6 * G + B) / (10 * n);
  return "luma=" + std::to_string(luma) + " rgb=" + std::to_string(R / n) + "," + std::to_string(G / n) + "," +
         std::to_string(B / n);
}

void CutProbe::install() {
  if (!DataRoot::isTest()) return;
  auto p = plan(Args::all());
  if (!p) return;
  auto at = [](double s, std::function<void(Engine&)> fn) {
    Dispatch::after(std::max(s, 0.0), [fn] {
      if (Engine* e = Engine::shared()) fn(*e);
    });
  };
  if (p->scenes.size() == 2) {
    std::string a = p->scenes[0], b = p->scenes[1];
    at(std::max(p->at - 4, 0.5), [a](Engine& e) {
      e.setPreview(a);
      e.cut();
    });
    at(std::max(p->at - 2, 1.0), [b](Engine& e) { e.setPreview(b); });
  } else if (!p->scenes.empty()) {
    std::string a = p->scenes[0];
    at(std::max(p->at - 2, 0.5), [a](Engine& e) { e.setPreview(a); });
  }
  at(p->at, [](Engine& e) {
    auto probe = std::make_shared<Probe>();
    e.onFrame.push_back([probe] {
      if (Engine* now = Engine::shared()) frame(*now, *probe);
    });
  });
}
