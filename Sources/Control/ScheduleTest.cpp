// "--schedule-test": one daily entry with three cues, made the whole schedule through the test
// list, checked twice, then the graphics state read at 0.5, 2 and 5.5 s.
#include <QCoreApplication>

#include "Control/ScheduleDates.h"
#include "Control/SettingsRuntime.h"
#include "Graphics/Graphics.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Window/StudioSnapshot.h"
#include "Studio/Window/StudioView.h"

namespace SettingsRuntime {
namespace {
std::string flag(bool b) { return b ? "true" : "false"; }
}  // namespace

void scheduleTest() {
  QDateTime start = QDateTime::currentDateTime().addSecs(-5);
  json entry = {{"id", "wp18s"}, {"name", "WP18 test"}, {"startAt", ScheduleDates::iso(start)}, {"repeat", "daily"}, {"durationMin", 0},
                {"enabled", true},
                {"cues", json::array({{{"id", "c1"}, {"at", 0}, {"action", "banner"}, {"text", "Scheduled banner"}},
                                      {{"id", "c2"}, {"at", 6}, {"action", "lower"}, {"text", "Test Name"}, {"title", "Test Title"}},
                                      {{"id", "c3"}, {"at", 9}, {"action", "hideAll"}}})}};
  ScheduleDates::scheduleTestList() = json::array({entry});
  checkSchedule(QDateTime::currentDateTime(), false);
  json first = ScheduleDates::list().empty() ? json::object() : ScheduleDates::list()[0];
  auto next = ScheduleDates::date(Dictionary::str(first, "startAt"));
  bool dayLater = next && std::abs(start.msecsTo(*next) / 1000.0 - 86400) < 1;
  Log::line("schedule-test: fired=" + std::to_string(state().firedCount) + " lastFired set=" + flag(Dictionary::num(first, "lastFired", 0) > 0) +
      " next start a day later=" + flag(dayLater));
  checkSchedule(QDateTime::currentDateTime(), false);
  Log::line("schedule-test: second check fired=" + std::to_string(state().firedCount) + " (1 = not again)");
  Dispatch::after(0.5, [] {
    auto& g = Graphics::shared();
    Log::line("schedule-test: t+0.5 banner=" + flag(g.banner.on) + " “" + Dictionary::str(g.banner.j, "text") + "” lower=" + flag(g.lower.on));
  });
  std::optional<std::string> png;
  if (auto v = Args::value("--schedule-test"); v && v->size() > 4 && v->substr(v->size() - 4) == ".png") png = v;
  Dispatch::after(2, [png] {
    auto& g = Graphics::shared();
    Log::line("schedule-test: t+2 banner=" + flag(g.banner.on) + " lower=" + flag(g.lower.on) + " “" + Dictionary::str(g.lower.j, "name") + "”");
    if (png)
      if (auto* v = StudioView::shared()) StudioSnapshot::write(*v, *png);
  });
  Dispatch::after(5.5, [] {
    auto& g = Graphics::shared();
    Log::line("schedule-test: t+5.5 banner=" + flag(g.banner.on) + " lower=" + flag(g.lower.on) + " running=" + flag(state().program.has_value()));
    ScheduleDates::scheduleTestList().reset();
    QCoreApplication::quit();
  });
}
}  // namespace SettingsRuntime
