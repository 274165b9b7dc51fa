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

namespace Slate {
namespace {
void say(const std::string& line) {
  Log::line(line);
  std::fflush(stdout);
}
std::string name(const std::optional<std::string>& s) { return s ? *s : "nil"; }
std::string flag(bool b) { return b ? "true" : "false"; }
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
    say("slate-test: no engine");
    return QCoreApplication::quit();
  }
  json kept = AppSettings::shared().value({"fallback"});
  AppSettings::shared().set({"fallback"}, json{{"enabled", true}, {"preShow", true}, {"delaySec", 1}, {"text", "WP24 be right back"},
                                               {"preShowText", "WP24 starting soon"}, {"image", ""}, {"video", ""}});
  State& st = state();
  double now = Clock::shared().now();
  say("slate-test: program has a picture=" + flag(programHasPicture(now)));
  st.testLive = true;
  st.sawPicture = false;
  tick(now);
  bool P = programHasPicture(now);
  say("slate-test: live (pretend), program has a picture=" + flag(P) + " → showing=" + name(st.showing));
  if (e->programTex && e->comp) {
    if (TexturePtr t = texture(*e->programTex); t && png) {
      QImage image = e->comp->image(*t);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (image.save(&buffer, "PNG")) {
        (void)Files::writeAtomic(*png, std::string_view(bytes.constData(), size_t(bytes.size())));
        say("slate-test: slate picture → " + *png);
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
  say("slate-test: backup with no picture: at 0 s=" + at0 + " 0.5 s=" + at05 + " 1.1 s=" + name(st.showing) + " (delay 1 s)");
  auto& hook = Output::shared().frameOverride;
  bool gives = hook && e->programTex && hook(*e->programTex) != nullptr;
  say("slate-test: frameOverride while showing gives the slate=" + flag(gives));
  st.testLive = false;
  tick(now + 1.2);
  bool still = hook && e->programTex && hook(*e->programTex) != nullptr;
  say("slate-test: not live → showing=" + name(st.showing) + " frameOverride=" + (still ? "slate" : "nil"));
  if (kept.is_null()) AppSettings::shared().remove({"fallback"});
  else AppSettings::shared().set({"fallback"}, kept);
  AppSettings::shared().save(false);
  QCoreApplication::quit();
}
}  // namespace Slate
