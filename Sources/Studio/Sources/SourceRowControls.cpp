// The inline buttons of a source row: made once with the row from its type and settings, and
// brought up to date with the row's refresh. Each acts on the live picture the engine has for
// the source when it is clicked, and does nothing when there is none of the kind it expects.
#include <QPointer>

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Engine/Sources/DeckLinkSource.h"
#include "Engine/Sources/SlidesSource.h"
#include "Engine/VideoPicture.h"
#include "Studio/AddSource/AddSource.h"
#include "Studio/Screen/ScreenChoice.h"
#include "Studio/Sources/SourceCommands.h"
#include "Studio/Sources/SourceKinds.h"
#include "Studio/Sources/SourceRow.h"
#include "Studio/Sources/VctlButton.h"

namespace {
template <class Kind>
Kind* pictureOf(const std::string& id) {
  Engine* e = Engine::shared();
  PicturePtr pic = e ? e->picture(id) : nullptr;
  return dynamic_cast<Kind*>(pic.get());
}

double number(const json& raw, const char* key) {
  auto it = raw.is_object() ? raw.find(key) : raw.end();
  return it != raw.end() && it->is_number() ? it->get<double>() : 0;
}

std::string text(const json& raw, const char* key) {
  auto it = raw.is_object() ? raw.find(key) : raw.end();
  return it != raw.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::vector<SourceRow::Control> SourceRow::overlayControls(const Source& source) {
  std::vector<Control> out;
  const std::string id = source.id, kind = text(source.raw, "kind");
  auto step = [&](const QString& face, const QString& tip, const std::string& command, int by) {
    out.push_back({face, tip, [id, command, by] { SourceCommands::send("overlay", id, command, by); }});
  };
  auto clock = [&](const QString& start, const QString& pause, const QString& reset) {
    bool running = number(source.raw, "runAt") > 0;
    step(running ? "\u23F8" : "\u25B6", running ? pause : start, "clockToggle", 0);
    step("\u21BA", reset, "clockReset", 0);
  };
  if (kind == "scoreboard") {
    step("H\u2212", "Home \u2212", "score:home", -1);
    step("H+", "Home +", "score:home", 1);
    step("A\u2212", "Away \u2212", "score:away", -1);
    step("A+", "Away +", "score:away", 1);
    if (source.raw.value("clock", json()) == json(true)) clock("Start the clock", "Pause the clock", "Reset the clock");
  } else if (kind == "scripture") {
    step("\u25C0", "Previous verse", "scripture", -1);
    step("\u25B6", "Next verse", "scripture", 1);
  } else if (kind == "clock") {
    if (SourceCommands::isTimedClock(source.raw)) clock("Start", "Pause", "Reset");
  } else if (kind == "carousel") {
    step("\u25C0", "Previous picture", "carousel", -1);
    step("\u25B6", "Next picture", "carousel", 1);
  }
  return out;
}

void SourceRow::makeControls() {
  QPointer<SourceRow> self(this);
  std::string id = sourceId;
  auto add = [this, id](const QString& icon, const QString& title, const QString& tip, std::function<void()> act) {
    auto* b = new VctlButton(icon, title, tip, this);
    // "<source id>/<icon or title>": how checks and logs name the button.
    b->setObjectName(QString::fromStdString(id) + "/" + (icon.isEmpty() ? title : icon));
    b->action = std::move(act);
    vctl.push_back(b);
    return b;
  };
  // A button that acts through the picture area of its type waits for that area to register.
  auto through = [](VctlButton* b, const std::string& type, const QString& waiting) {
    b->waitFor([type] { return SourceCommands::has(type) && (type != "countdown" || SourceCommands::countdownRunning()); }, waiting);
  };
  auto pencil = [&](const std::string& handler, const QString& tip) {
    auto it = AddSource::handlers().find(handler);
    if (it == AddSource::handlers().end() || !it->second) return;
    AddSource::Run run = it->second;
    add("pencil", "", tip, [self, run] {
      if (self) run(self);
    });
  };
  if (spec.type == "video") {
    bool audio = SourceKinds::isAudio(spec);
    add("play.fill", "", audio ? "Play on air over the picture on Program. Click again to stop" : "Play", [self, id, audio] {
      Engine* e = Engine::shared();
      PicturePtr pic = e ? e->picture(id) : nullptr;
      VideoPicture* video = pic ? pic->video() : nullptr;
      if (!video) return;
      MediaGate::mediaCmd(*e, id, video->rate() == 0 ? (audio ? "air" : "play") : "pause");
      if (self) self->syncControls();
    });
    add("arrow.clockwise", "", "Restart", [id] {
      if (Engine* e = Engine::shared()) MediaGate::mediaCmd(*e, id, "restart");
    });
    bool take = spec.mode == "take";
    VctlButton* mode = add("", take ? "On take" : "Loop",
                           take ? "Plays from the start when its scene is taken to Program, then stops. Click to loop instead."
                                : "Loops all the time. Click to play from the start on take.",
                           [id, take] {
                             Engine* e = Engine::shared();
                             if (!e) return;
                             std::string next = take ? "loop" : "take";
                             e->edit([&](Studio& s) {
                               for (auto& src : s.sources)
                                 if (src.id == id) {
                                   src.mode = next;
                                   src.raw["mode"] = next;
                                 }
                             });
                             PicturePtr pic = e->picture(id);
                             if (take && pic && pic->video() && pic->video()->rate() == 0) MediaGate::mediaCmd(*e, id, "play");
                           });
    mode->on = take;
  } else if (spec.type == "slides") {
    for (int by : {-1, 1})
      add(by < 0 ? "chevron.left" : "chevron.right", "", by < 0 ? "Previous slide" : "Next slide", [id, by] {
        auto deck = SlidesSource::of(id);
        if (!deck) return;
        int64_t at = deck->want() >= 0 ? deck->want() : deck->shownIndex();
        deck->go(at + by, true);
      });
  } else if (spec.type == "countdown") {
    if (text(spec.raw, "mode") != "clock") {
      through(add("play.fill", "", "Start", [self, id] {
                auto& running = SourceCommands::countdownRunning();
                auto now = running ? running(id) : std::nullopt;
                if (!now) return;
                SourceCommands::send("countdown", id, *now ? "pause" : "start");
                if (self) self->syncControls();
              }),
              "countdown", "Arrives with countdown sources");
      through(add("arrow.clockwise", "", "Reset", [id] { SourceCommands::send("countdown", id, "reset"); }), "countdown",
              "Arrives with countdown sources");
    }
    pencil("edit:countdown", "Design and settings");
  } else if (spec.type == "overlay") {
    pencil("edit:overlay", "Edit this overlay");
    for (auto& c : overlayControls(spec)) through(add("", c.title, c.tip, c.action), "overlay", "Arrives with overlay sources");
  } else if (spec.type == "whiteboard") {
    pencil("edit:whiteboard", "Draw on this board");
  } else if (spec.type == "screen") {
    add("", "Choose\u2026", "Share another screen, window or app", [id] { ScreenChoice::chooseAgain(id); });
  } else if (spec.type == "bminput") {
    add("", "Turn on",
        "Use this input in this app. Another app on this computer (the Varnlight app on air) may be using it; it stays off while "
        "another app has it.",
        [id] {
          if (auto* card = pictureOf<DeckLinkSource>(id)) card->turnOn();
        });
  } else if (spec.type == "website") {
    pencil("edit:website", "Interact: click, scroll and type on the page");
    through(add("arrow.clockwise", "", "Reload the page", [id] { SourceCommands::send("website", id, "reload"); }), "website",
            "Arrives with web page sources");
  }
}

void SourceRow::syncControls() {
  Engine* e = Engine::shared();
  if (!e || vctl.empty()) return;
  if (spec.type == "video") {
    PicturePtr pic = e->picture(sourceId);
    if (VideoPicture* video = pic ? pic->video() : nullptr) {
      bool playing = video->rate() != 0;
      vctl[0]->setIcon(playing ? "stop.fill" : "play.fill");
      QString tip = playing ? "Pause" : "Play";
      if (vctl[0]->toolTip() != tip) vctl[0]->setToolTip(tip);
    }
  } else if (spec.type == "countdown" && text(spec.raw, "mode") != "clock") {
    auto& running = SourceCommands::countdownRunning();
    if (auto now = running ? running(sourceId) : std::nullopt) vctl[0]->setIcon(*now ? "stop.fill" : "play.fill");
  } else if (spec.type == "slides" && vctl.size() == 2) {
    auto deck = SlidesSource::of(sourceId);
    int idx = deck ? deck->shownIndex() : 0, count = deck ? deck->count() : 0;
    if (vctl[0]->isEnabled() != (idx > 0)) vctl[0]->setEnabled(idx > 0);
    if (vctl[1]->isEnabled() != (idx + 1 < count)) vctl[1]->setEnabled(idx + 1 < count);
  }
}
