#pragma once
// The show store's two questions as window alerts: save changes before a show is replaced or
// the program quits, and a show's name. They wait for the answer, as the store's callers expect;
// the quit path and the menu commands reach them from queued calls, never from inside an event
// handler.
class QWidget;

namespace ShowQuestions {
void install(QWidget* parent);
}
