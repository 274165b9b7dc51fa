// "--slate-test [png]": the slate driven through its real operations with a pretended live
// stream: the pre-show card, the backup timing with a one-second delay, the picture hook, and
// leaving the live state. The "fallback" setting is put back at the end.
#include <QBuffer>
#include <QCoreApplication>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Model/AppSettings.h"
#include "Output/Output.h"
#include "Output/Slate/Slate.h"
#include "Platform/Log/Log.h"
#include "Platform/Media/HostTime.h"
#include "Output/Slate/SlateVideo.h"

namespace Slate {
namespace {
std::string name(const std::optional<std::string>& s) { return s ? *s : "nil"; }
std::string flag(bool b) { return b ? "true" : "false"; }
void finish(const json& kept);
void videoCheck(const json& kept, const std::optional<std::string>& png);
}  // namespace

void selfTest() {
  std::optional<std::string> png;
  const auto& args = Args::all();
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--slate-test") {
      const std::string& v = args[i + 1];
      if (v.size() > 4 && v.substr(v.size() - 4) == ".png") png = v;
      break;
    }
  Engine* e = Engine::shared();
  if (!e) {
    Log::line("slate-test: no engine");
    return QCoreApplication::quit();
  }
  json kept = AppSettings::shared().value({"fallback"});
  AppSettings::shared().set({"fallback"}, json{{"enabled", true}, {"preShow", true}, {"delaySec", 1}, {"text", "WP24 be right back"},
                                               {"preShowText", "WP24 starting soon"}, {"image", ""}, {"video", ""}});
  State& st = state();
  double now = Clock::shared().now();
  Log::line("slate-test: program has a picture=" + flag(programHasPicture(now)));
  st.testLive = true;
  st.sawPicture = false;
  tick(now);
  bool P = programHasPicture(now);
  Log::line("slate-test: live (pretend), program has a picture=" + flag(P) + " → showing=" + name(st.showing));
  if (e->programTex && e->comp) {
    if (TexturePtr t = texture(*e->programTex); t && png) {
      QImage image = e->comp->image(*t);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (image.save(&buffer, "PNG")) {
        (void)Files::writeAtomic(*png, std::string_view(bytes.constData(), size_t(bytes.size())));
        Log::line("slate-test: slate picture → " + *png);
      }
    }
  }
  st.sawPicture = true;
  st.showing.reset();
  st.lostAt.reset();
  tick(now);
  std::string at0 = name(st.showing);
  tick(now + 0.5);
  std::string at05 = name(st.showing);
  if (!P) tick(now + 1.1);
  Log::line("slate-test: backup with no picture: at 0 s=" + at0 + " 0.5 s=" + at05 + " 1.1 s=" + name(st.showing) + " (delay 1 s)");
  auto& hook = Output::shared().frameOverride;
  bool gives = hook && e->programTex && hook(*e->programTex) != nullptr;
  Log::line("slate-test: frameOverride while showing gives the slate=" + flag(gives));
  st.testLive = false;
  tick(now + 1.2);
  bool still = hook && e->programTex && hook(*e->programTex) != nullptr;
  Log::line("slate-test: not live → showing=" + name(st.showing) + " frameOverride=" + (still ? "slate" : "nil"));
  std::optional<std::string> videoPath;
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--slate-video") videoPath = args[i + 1];
  if (!videoPath) return finish(kept);
  json f = fb();
  f["video"] = *videoPath;
  AppSettings::shared().set({"fallback"}, f);
  st.testLive = true;
  st.testForce = "preshow";
  tick(Clock::shared().now());
  videoCheck(kept, png);
}

namespace {
void finish(const json& kept) {
  if (kept.is_null()) AppSettings::shared().remove({"fallback"});
  else AppSettings::shared().set({"fallback"}, kept);
  AppSettings::shared().save(false);
  QCoreApplication::quit();
}

void videoCheck(const json& kept, const std::optional<std::string>& png) {
  struct Check {
    double start = HostTime::now(), first = 0;
    int chunks = 0;
    long pulled = 0;
    float peak = 0;
    Timer timer;
  };
  auto c = std::make_shared<Check>();
  c->timer.repeat(1.0 / 30, [c, kept, png] {
    Engine* e = Engine::shared();
    double now = HostTime::now();
    auto& hook = Output::shared().frameOverride;
    if (hook && e && e->programTex) {
      TexturePtr t = hook(*e->programTex);
      auto player = video();
      if (t && t->width() == e->programTex->width() && player && player->framesShown > 0 && c->first == 0) c->first = now - c->start;
    }
    while (c->pulled < long(48000 * (now - c->start))) {
      AudioChunk chunk = AudioChunk::silent(1024, c->start + c->pulled / 48000.0);
      if (auto got = soundHook(chunk)) {
        c->chunks += 1;
        for (float s : *got->data) c->peak = std::max(c->peak, std::abs(s));
      }
      c->pulled += 1024;
    }
    if (now - c->start < 3.5) return;
    c->timer.stop();
    auto player = video();
    char line[320];
    std::snprintf(line, sizeof line,
                  "slate-test: video ready=%s first frame at %.2f s, frames shown=%d in 3.5 s, loops=%d, sound=%s soundOn=%s chunks=%d peak=%.3f",
                  player && !player->failed ? "true" : "false", c->first, player ? player->framesShown : 0, player ? player->loops.load() : 0,
                  player && player->hasSound ? "true" : "false", soundOn.load() ? "true" : "false", c->chunks, c->peak);
    Log::line(line);
    if (png && e && e->programTex && hook) {
      if (TexturePtr t = hook(*e->programTex)) {
        QImage image = e->comp->image(*t);
        std::string path = QString::fromStdString(*png).replace(".png", "-video.png").toStdString();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (image.save(&buffer, "PNG")) {
          (void)Files::writeAtomic(path, std::string_view(bytes.constData(), size_t(bytes.size())));
          Log::line("slate-test: video slate picture → " + path);
        }
      }
    }
    State& st = state();
    st.testForce.reset();
    st.testLive = false;
    tick(Clock::shared().now());
    bool answers = soundHook(AudioChunk::silent(1024, 0)).has_value();
    Log::line("slate-test: not live → showing=" + name(st.showing) + " video=" + (video() ? "kept" : "nil") + " audioOverride=" + (answers ? "slate" : "nil"));
    finish(kept);
  });
}
}  // namespace
}  // namespace Slate
