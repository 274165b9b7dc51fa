#pragma once
// The owner of last resort for threads, and the end of them all. Whole-run owners (the NDI
// finder, the program audio) register how they end their threads; workers whose owner let go
// of them before they ended (a queue let go by one of its own tasks, a network leg sending its
// last bytes, a capture reader waiting for its child) are adopted here and joined once they
// end. `end` runs in the quit sequence and at the end of a test binary, before static
// destruction, so no thread is left inside a library or an object while they are torn down.
#include <functional>
#include <string>
#include <vector>

#include "Platform/Dispatch/Worker.h"

namespace Workers {
// Takes over `worker` and joins it once it has ended, at the latest in `end`. `stop` asks it to
// end soon; `end` calls it on its own thread (the main thread at quit), and it must not block.
void adopt(Worker worker, std::function<void()> stop = {});
// How a whole-run owner ends its threads: asks them to stop, waits at most `seconds` and says
// whether they all ended.
void atEnd(std::string name, std::function<bool(double seconds)> end);
// Every registered ending in order, then every adopted worker (asked first, waited for
// after), all within `seconds`. The names of those still running then; they are kept (never
// destroyed), so a quit that goes on does not wait for them.
std::vector<std::string> end(double seconds);
// Adopted workers not yet joined.
size_t adopted();
}  // namespace Workers
