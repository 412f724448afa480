#pragma once
// What the character targets share: a silent log and the script manager's
// main state, made once, in which each character's actor table lives.
#include "quiet_log.h"
#include "script/lua_manager.h"

inline void prepareCharacterFuzzing() {
  static const bool ready = [] {
    silenceLogForFuzzing();
    LuaManager::getInstance()->getMainState();
    return true;
  }();
  (void)ready;
}
