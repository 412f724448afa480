#pragma once
// The client's records that the item, crafting and buff scripts read, and
// their registration steps: "ItemInfoClient" and "ItemSetClient" (step 14,
// on the game-logic "ItemInfoBase" and "ItemSet"), and "BuffInfoClient"
// (step 24, on "BuffInfo"). None has a constructor: scripts receive them.
#include <cstdint>
#include <string>

#include "zephrin/game_records.h"

namespace cvbind {

// A buff's client record: the game-logic buff with its icon, the places of
// its two effects, its texts and its start sound.
struct BuffInfoClient : zephrin::BuffInfo {
  uint32_t _nIcon = 0;
  uint8_t _nFx_Init_Pos = 0;
  uint8_t _nFx_Hold_Pos = 0;
  std::string _sName;
  std::string _sDesc;
  std::string _sFx_Init;
  std::string _sFx_Hold;
  std::string _sSound_Init;
};

void regItemSetLua();
void regBuffInfoLua();
// Puts both into their steps of the master registration, once.
bool installRecordClasses();

}  // namespace cvbind
