#pragma once
// A buff's client record: the game-logic buff with its icon, the places of
// its two effects, its texts and its start sound. The skill book's buff
// table holds these records; scripts receive copies as "BuffInfoClient".
#include <cstdint>
#include <string>

#include "zephrin/game_records.h"

namespace cvdata {

struct BuffInfoClient : zephrin::BuffInfo {
  BuffInfoClient() : zephrin::BuffInfo{} {}

  int32_t _nIcon = 0;
  uint8_t _nFx_Init_Pos = 0;
  uint8_t _nFx_Hold_Pos = 0;
  std::string _sName;
  std::string _sDesc;
  std::string _sFx_Init;
  std::string _sFx_Hold;
  std::string _sSound_Init;
};

}  // namespace cvdata
