#pragma once
// The shell's rows of the sheet tour, one for each sheet that exists (run, slides, videos,
// whiteboard, picture; the others stay unknown until their sheets land), and the --sheet switch:
// the name is opened 1.5 s after start-up and the outcome printed.
namespace SheetRows {
void install();
}  // namespace SheetRows
