#include "App/Hook.h"

HookBoard& HookBoard::shared() {
  static auto* board = new HookBoard;  // lives until exit: controls may outlive the application object
  return *board;
}
