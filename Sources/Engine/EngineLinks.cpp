#include "Engine/EngineLinks.h"

EngineLinks& EngineLinks::shared() {
  static EngineLinks links;
  return links;
}
