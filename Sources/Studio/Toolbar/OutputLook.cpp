#include "Studio/Toolbar/OutputLook.h"

#include "Studio/Header/ChipState.h"

OutputLook OutputLook::of(const State& s) {
  OutputLook l;
  bool live = s.running && s.relays > 0;
  l.pill = live ? Pill::live : s.running ? Pill::running : Pill::off;
  l.status = live ? "On air" : s.running ? "Output running" : "Output off";
  l.startTitle = s.running ? "Stop output" : "Start output";
  l.startIcon = s.running ? "stop" : "play";
  l.startPlain = s.running;
  l.startTip = s.running ? QString("Stop encoding the program") : "Start encoding the program (" + s.statusTip + ")";
  l.liveTitle = s.relays > 0 ? "End stream" : "Go live";
  if (s.relays > 0) l.liveTip = "End the stream";
  else if (s.ready > 0) l.liveTip = QString("Go live to %1 destination%2").arg(s.ready).arg(s.ready == 1 ? "" : "s");
  else l.liveTip = "Add a destination first";
  if (s.relays == 0 && s.ready > 0) l.count = s.ready;
  l.recShown = s.recording;
  l.recText = "REC " + Chips::clockText(s.recording ? s.recSeconds : 0);
  return l;
}
