// These tests run against the stand-in runtime: let it load before any test asks for it.
#include "Platform/DeckLink/DeckLinkBridge.h"

namespace {
const bool allowed = (DeckLink::allowTestLibrary(), true);
}
