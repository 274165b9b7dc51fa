#pragma once
// The studio view in the program: made with the engine, given the show store's hooks, made the
// main window's content; and the launch switches that look at it.
#include <string>

class MainWindow;
class QWidget;

namespace StudioHooks {
// Makes the studio view and puts it in the window (not in a kit gallery run).
void content(MainWindow& window);
// --interface-size <scale|…> (test runs): any value but "scale" stores a fixed interface size.
void interfaceSize();
// Lets the shown window compose once (at most 3 s), so its GL set-up is done at start-up.
void firstComposition(QWidget& window);
// --zoom-print <secs>: the window and zoom geometry; --mixer-key-test: the mixer's window and the A key.
void launch();
// "zoom: mode=scale zoom=2.000 page=1440x900 …": the zoom line of the shared studio view.
std::string zoomLine();
}  // namespace StudioHooks
