/*
 * Holds the process-wide hook table, created empty on first use.
 */
#include "game/core/GameHooks.h"

GameHooks& GameHooks::Ins() {
  static GameHooks hooks;
  return hooks;
}
