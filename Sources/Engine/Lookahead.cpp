#include "Engine/Lookahead.h"

Lookahead& Lookahead::shared() {
  static Lookahead instance;
  return instance;
}
