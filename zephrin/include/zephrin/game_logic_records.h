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
#include "zephrin/sms_setup.h"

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

// One friend as the server sends it and the friend list keeps it: the
// same bytes on the wire and in memory.
struct FriendCard {
  static constexpr size_t kNameBytes = 32;  // at most 31 bytes of text and a zero
  int32_t nDBID;
  char sName[kNameBytes];
  uint8_t cJob;  // class bits 0 to 3
  uint8_t cLvl;
  uint8_t cSex;  // 1 male, any other value female
  uint16_t wMapID;
  uint16_t wFavorToOther;  // the local player's friendship towards the friend
  uint16_t wFavorToSelf;   // the friend's towards the local player
  CSmsInfoToFriend smsInfo;
};

// A card with the friend's presence: the list message's record.
struct FriendInfo {
  FriendCard friendCard;
  bool bOnline;
  bool bManor;
};

#pragma pack(pop)

static_assert(sizeof(Rank_Data_Base) == 82 && sizeof(Equip_Chart_Unit) == 86);
static_assert(offsetof(LootInfo, _Item) == 14 && sizeof(LootInfo) == 87);
static_assert(sizeof(LuaBufferData) == 17);
static_assert(offsetof(FriendCard, sName) == 4 && offsetof(FriendCard, cJob) == 36);
static_assert(offsetof(FriendCard, wMapID) == 39 && offsetof(FriendCard, wFavorToOther) == 41);
static_assert(offsetof(FriendCard, wFavorToSelf) == 43 && offsetof(FriendCard, smsInfo) == 45);
static_assert(sizeof(FriendCard) == 243);
static_assert(offsetof(FriendInfo, bOnline) == 243 && offsetof(FriendInfo, bManor) == 244);
static_assert(sizeof(FriendInfo) == 245 && sizeof(bool) == 1);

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
