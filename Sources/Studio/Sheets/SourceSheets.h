#pragma once
// The source sheets' launch switches, read once per process when the sources card is made:
// "--videos-sheet" (with "--videos-poster-test" printing each poster's outcome) and, in test
// runs, "--slides-remove-test". The sheets' hooks into the actions are set here too.
namespace SourceSheets {
void install();
}
