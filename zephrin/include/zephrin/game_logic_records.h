#pragma once
// Records the game-logic registration shows to scripts that no other part
// of the library describes: ranking entries, account points, loot and its
// holders, buffer entries and friend cards, with the containers scripts
// iterate over.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "zephrin/item.h"

namespace zephrin {

#pragma pack(push, 1)

// One entry of a ranking chart.
struct Rank_Data_Base {
  int32_t nRace;
  int32_t nRoleDBID;
  int32_t nValue;
  int32_t nRank;
  int32_t nJobID;
  char playerName[31];
  char guildName[31];
};

struct Equip_Chart_Unit : Rank_Data_Base {
  int32_t nItemUID;
};

struct LootInfo {
  uint32_t _ID;
  uint32_t _Count;
  uint8_t _SN;
  uint8_t cPriority;
  uint32_t nPriorityValue;
  Item _Item;
};

struct LuaBufferData {
  char _nIndex;
  int32_t _nID;
  int32_t _nTime;
  int32_t _nValue1;
  int32_t _nValue2;
};

struct FriendCard {
  int32_t nDBID;
  char name[32];
  uint8_t cJob;
  uint8_t cLvl;
  uint8_t cSex;
  uint16_t wMapID;
  uint16_t wFavorToOther;
  uint16_t wFavorToSelf;
};

#pragma pack(pop)

static_assert(sizeof(Rank_Data_Base) == 82 && sizeof(Equip_Chart_Unit) == 86);
static_assert(offsetof(LootInfo, _Item) == 14 && sizeof(LootInfo) == 87);
static_assert(sizeof(LuaBufferData) == 17 && sizeof(FriendCard) == 45);

struct FriendInfo {
  FriendCard friendCard;
  uint8_t reserved[198];
  bool bOnline;
  bool bManor;
};

struct AccountPoints {
  int32_t nPoint;
  int32_t nPhasePoint;
  int32_t nTotalPoint;
  uint32_t nActivityFlag;  // 32 activity bits

  // Bit number bit modulo 32 (a negative number included).
  bool checkActivityFlag(int32_t bit) const;
  void markActivityFlag(int32_t bit, bool on);
};

struct HolderInfo {
  uint32_t nDBID;
  bool bHaveRight;
};

using MapHolders = std::map<int32_t, HolderInfo>;
using MapLoots = std::map<int32_t, LootInfo>;
using RankDataVector = std::vector<Rank_Data_Base>;

}  // namespace zephrin
