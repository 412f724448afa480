#pragma once
// The game's records of monsters, pets, characters, buffs, titles and
// guilds as far as the client uses them: byte-packed and little-endian, with
// every offset fixed below. Unnamed byte runs are fields the client neither
// shows nor interprets. Name getters never read past their field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "orvix/math/vector3f.h"

struct lua_State;

namespace zephrin {

#pragma pack(push, 1)

struct MobExtInfo {
  uint16_t ID;
  uint16_t SubID;
  uint8_t reserved0[16];
  uint16_t skill[8];
  uint8_t skillLevel[8];
  int32_t skillCondition[8];
  int32_t skillConditionParaX[8];
  int32_t skillConditionParaY[8];
};

struct MobBaseInfo {
  uint16_t ID;
  uint32_t lookId;
  char name[31];
  uint8_t Type;
  uint8_t subType;
  uint16_t Race;
  uint32_t Job;
  uint8_t AtkType;
  uint8_t DefType;
  uint16_t StrBase, VitBase, AgiBase, StaBase, IntBase;
  uint16_t StrRateMob, VitRateMob, AgiRateMob, StaRateMob, IntRateMob;
  uint16_t StrRatePetMin, VitRatePetMin, AgiRatePetMin, StaRatePetMin, IntRatePetMin;
  uint16_t StrRatePetMax, VitRatePetMax, AgiRatePetMax, StaRatePetMax, IntRatePetMax;
  uint8_t learnSkill;
  uint16_t Rare;
  uint16_t BookID;
  // The player level that a pet of this monster type needs.
  uint16_t wCarryLevel;
  uint8_t Title;
};

struct PetCompoundInfo {};

struct PetData {
  uint32_t _nUID;
  uint8_t _cPos;
  int32_t _nMobID;
  char name[31];
  uint8_t _cLevel;
  int32_t _nExp;
  uint16_t _wFaith;
  int32_t _nHP;
  int32_t _nMP;
  uint16_t _wStr, _wVit, _wAgi, _wInt, _wSta;
  uint16_t _wStrRate, _wVitRate, _wAgiRate, _wIntRate, _wStaRate;
  uint16_t _wAddPoint;
  uint8_t openSkillSlots;  // the skill slots open, 0..10
  uint16_t learnedSkillId[10];
  uint8_t learnedSkillLevel[10];
  uint8_t _nRebirth;
  bool _bFromLv1;
};

struct PlayerData {
  int32_t nDBID;
  uint8_t reserved0[2];
  char name[31];
  uint8_t cSex;
  uint16_t cJob;
  int16_t Level;
  int16_t wAddPoint;
  int32_t dwExp;
  int32_t dwGold;
  int32_t dwDeposit;
  uint8_t reserved1[76];
  int32_t nGuildDBID;
  uint8_t reserved2[33];
  int32_t nReputation;
  uint8_t reserved3[4];
  int16_t wStr, wVit, wAgi, wInt;
  int32_t nHP;
  int32_t nMP;
  uint8_t reserved4[2];
  int16_t wSta;
  uint8_t reserved5[10];
  uint8_t cEqp;
  uint8_t reserved6;
  int16_t MapID;
  uint8_t reserved7[4];
  float point[3];
  uint8_t reserved8[40];
  // The option word's low and high halves (bit 31: the world channel's
  // cost needs no confirmation).
  uint32_t nOptionFlagsLow;
  uint32_t nOptionFlagsHigh;
  uint8_t reserved8b[20];
  uint32_t nAccountLV;
  // The GM permission word: a bit set of the console's commands; 0 for a
  // player who is no GM.
  uint32_t dwGMPermission;
  uint8_t reserved9[12];
  // The calendar time (seconds) until which the user may not speak.
  int64_t nChatBanEnd;
  uint8_t reserved9b[5];
  uint8_t cTitle;
  uint8_t reserved10[33];
  uint32_t nTheme_ID;
  uint8_t nTheme_Hard;
  bool bFatigue;
  uint8_t reserved11[2];
  uint8_t nRebirthTime;
  uint8_t reserved12[12];
  int32_t nMapImplID;
  uint8_t reserved13[324];
  int32_t _nUpperLimitHonor;
};

struct BuffInfo {
  uint32_t _nID;
  uint8_t _cType;
  uint8_t _cLevel;
  uint8_t _cStackMax;
  uint16_t func[3];
  uint32_t valueX[3];
  uint32_t valueY[3];
};

struct TitleInfo {
  uint8_t id;
  uint16_t func[3];
  uint32_t valueX[3];
  uint32_t valueY[3];
  uint8_t condition[2];
  uint32_t conditionValue[2];
  int32_t _nTime;
};

// One row of the experience table.
struct ExpInfo {
  uint32_t level;
  uint32_t _nExp;
  uint32_t petNumber;
};

struct GuildMemberData {
  int32_t nDBID;
  char name[31];
  int32_t nContribute;
  uint8_t cRank;
  uint8_t cJob;
  uint16_t wLvl;
  uint16_t wMapID;
  uint8_t cOnline;
};

inline constexpr size_t kGuildTenetSize = 257;
inline constexpr size_t kGuildRankNameSize = 22;

struct GuildData {
  int32_t nDBID;
  char name[31];
  int32_t nChairmanDBID;
  uint8_t reserved0[5];
  int32_t nRP;
  uint8_t reserved1[788];
  char announce[513];
  char tenet[kGuildTenetSize];
  char rankName[8][kGuildRankNameSize];
  uint8_t reserved2[30];

  // The dismissal state, an i64 at offset 60 inside the unread run:
  // greater than 0 while a dismissal of the guild waits.
  static constexpr size_t kDismissStateOffset = 60;
  int64_t dismissState() const {
    int64_t state = 0;
    std::memcpy(&state, reinterpret_cast<const uint8_t*>(this) + kDismissStateOffset, sizeof state);
    return state;
  }
  void setDismissState(int64_t state) {
    std::memcpy(reinterpret_cast<uint8_t*>(this) + kDismissStateOffset, &state, sizeof state);
  }
};

#pragma pack(pop)

static_assert(offsetof(MobExtInfo, skill) == 20 && offsetof(MobExtInfo, skillLevel) == 36 &&
              offsetof(MobExtInfo, skillCondition) == 44 &&
              offsetof(MobExtInfo, skillConditionParaY) == 108 && sizeof(MobExtInfo) == 140);
static_assert(offsetof(MobBaseInfo, name) == 6 && offsetof(MobBaseInfo, Type) == 37 &&
              offsetof(MobBaseInfo, Race) == 39 && offsetof(MobBaseInfo, Job) == 41 &&
              offsetof(MobBaseInfo, StrBase) == 47 && offsetof(MobBaseInfo, StrRateMob) == 57 &&
              offsetof(MobBaseInfo, StrRatePetMin) == 67 &&
              offsetof(MobBaseInfo, StrRatePetMax) == 77 && offsetof(MobBaseInfo, Rare) == 88 &&
              offsetof(MobBaseInfo, BookID) == 90 && offsetof(MobBaseInfo, wCarryLevel) == 92 &&
              offsetof(MobBaseInfo, Title) == 94 && sizeof(MobBaseInfo) == 95);
static_assert(offsetof(PetData, name) == 9 && offsetof(PetData, _cLevel) == 40 &&
              offsetof(PetData, _wFaith) == 45 && offsetof(PetData, _wStr) == 55 &&
              offsetof(PetData, _wStrRate) == 65 && offsetof(PetData, _wAddPoint) == 75 &&
              offsetof(PetData, openSkillSlots) == 77 && offsetof(PetData, learnedSkillId) == 78 &&
              offsetof(PetData, learnedSkillLevel) == 98 && offsetof(PetData, _nRebirth) == 108 &&
              sizeof(PetData) == 110);
static_assert(offsetof(PlayerData, name) == 6 && offsetof(PlayerData, cJob) == 38 &&
              offsetof(PlayerData, dwDeposit) == 52 && offsetof(PlayerData, nGuildDBID) == 132 &&
              offsetof(PlayerData, nReputation) == 169 && offsetof(PlayerData, wStr) == 177 &&
              offsetof(PlayerData, nHP) == 185 && offsetof(PlayerData, wSta) == 195 &&
              offsetof(PlayerData, cEqp) == 207 && offsetof(PlayerData, MapID) == 209 &&
              offsetof(PlayerData, point) == 215 && offsetof(PlayerData, nOptionFlagsLow) == 267 &&
              offsetof(PlayerData, nOptionFlagsHigh) == 271 &&
              offsetof(PlayerData, nAccountLV) == 295 &&
              offsetof(PlayerData, dwGMPermission) == 299 &&
              offsetof(PlayerData, nChatBanEnd) == 315 && offsetof(PlayerData, cTitle) == 328 &&
              offsetof(PlayerData, nTheme_ID) == 362 && offsetof(PlayerData, bFatigue) == 367 &&
              offsetof(PlayerData, nRebirthTime) == 370 &&
              offsetof(PlayerData, nMapImplID) == 383 &&
              offsetof(PlayerData, _nUpperLimitHonor) == 711 && sizeof(PlayerData) == 715);
static_assert(offsetof(BuffInfo, func) == 7 && offsetof(BuffInfo, valueX) == 13 &&
              offsetof(BuffInfo, valueY) == 25 && sizeof(BuffInfo) == 37);
static_assert(offsetof(TitleInfo, valueX) == 7 && offsetof(TitleInfo, condition) == 31 &&
              offsetof(TitleInfo, _nTime) == 41 && sizeof(TitleInfo) == 45);
static_assert(sizeof(ExpInfo) == 12);

// A title with the texts the client shows.
struct TitleInfoClient : TitleInfo {
  std::string name;
  uint32_t icon = 0;
  std::string description;
};

static_assert(offsetof(GuildMemberData, nContribute) == 35 &&
              offsetof(GuildMemberData, wMapID) == 43 && sizeof(GuildMemberData) == 46);
static_assert(offsetof(GuildData, nChairmanDBID) == 35 && offsetof(GuildData, nRP) == 44 &&
              offsetof(GuildData, announce) == 836 && offsetof(GuildData, tenet) == 1349 &&
              offsetof(GuildData, rankName) == 1606 && offsetof(GuildData, reserved2) == 1782 &&
              sizeof(GuildData) == 1812);

// One action-bar entry as client and server exchange it: 10 bytes,
// little-endian. Bytes 2-5 are read in two ways: skill id, skill level and
// origin for the skill kinds, one 32-bit item id for the item kinds (the
// item id accessors, no overlay).
#pragma pack(push, 1)
struct SpeedBarInfo {
  static constexpr size_t kWireSize = 10;

  uint8_t _cPos = 0;
  uint8_t _cType = 0;
  uint16_t _wSkillId = 0;
  uint8_t _cSkillLvl = 0;
  uint8_t _cFrom = 0;
  uint32_t _nItemUID = 0;

  uint32_t itemId() const {
    return static_cast<uint32_t>(_wSkillId) | (static_cast<uint32_t>(_cSkillLvl) << 16) |
           (static_cast<uint32_t>(_cFrom) << 24);
  }
  void setItemId(uint32_t id) {
    _wSkillId = static_cast<uint16_t>(id & 0xFFFFu);
    _cSkillLvl = static_cast<uint8_t>((id >> 16) & 0xFFu);
    _cFrom = static_cast<uint8_t>(id >> 24);
  }
  // The u16 at offset 4 (the recipe id of a manufacture entry).
  uint16_t recipeId() const {
    return static_cast<uint16_t>(_cSkillLvl | (static_cast<uint16_t>(_cFrom) << 8));
  }

  // The record from its 10 wire bytes; false (the record untouched) when
  // fewer are given.
  bool read(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < kWireSize) return false;
    _cPos = bytes[0];
    _cType = bytes[1];
    setItemId(static_cast<uint32_t>(bytes[2]) | (static_cast<uint32_t>(bytes[3]) << 8) |
              (static_cast<uint32_t>(bytes[4]) << 16) | (static_cast<uint32_t>(bytes[5]) << 24));
    _nItemUID = static_cast<uint32_t>(bytes[6]) | (static_cast<uint32_t>(bytes[7]) << 8) |
                (static_cast<uint32_t>(bytes[8]) << 16) | (static_cast<uint32_t>(bytes[9]) << 24);
    return true;
  }
  void write(uint8_t (&bytes)[kWireSize]) const {
    const uint32_t id = itemId();
    bytes[0] = _cPos;
    bytes[1] = _cType;
    for (int i = 0; i < 4; ++i) {
      bytes[2 + i] = static_cast<uint8_t>(id >> (8 * i));
      bytes[6 + i] = static_cast<uint8_t>(_nItemUID >> (8 * i));
    }
  }
};
#pragma pack(pop)
static_assert(offsetof(SpeedBarInfo, _cType) == 1 && offsetof(SpeedBarInfo, _wSkillId) == 2 &&
              offsetof(SpeedBarInfo, _cSkillLvl) == 4 && offsetof(SpeedBarInfo, _cFrom) == 5 &&
              offsetof(SpeedBarInfo, _nItemUID) == 6 && sizeof(SpeedBarInfo) == 10);

// One NPC of the NPC-information table: where the NPC stands on which
// map, its name and kind, and what the dot map and the contact read.
struct NPC_In_Map {
  int32_t nNPCType = 0;
  int32_t nNPCID = 0;
  std::string sName;
  int32_t nMapID = 0;
  float fPosX = 0.0f;
  float fPosZ = 0.0f;
  float fPosY = 0.0f;
  float fDirection = 0.0f;
  int32_t nBodyID = 0;
  int32_t nDescType = 0;
  int32_t nFlag = 0;
  int32_t nNPCLevel = 0;
  int32_t nContactDis = 0;
  int32_t nValue1 = 0;
  int32_t nValue2 = 0;
  float fBodyWidth = 0.0f;
};

// The text of a field up to its first zero byte or its end.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string(field, length);
}
// The text after a zero is written into the field's last byte, as the
// name getters do (at most N - 1 characters).
template <size_t N>
std::string cappedText(char (&field)[N]) {
  field[N - 1] = '\0';
  return fieldText(field);
}

// The home record (87 bytes) as the home data message brings it. The zone,
// the address, the name and the map instance id are the fields the client
// reads; every other byte is kept as the server sent it. "HomeRent" and
// "HomeData" are the script classes over the same record.
#pragma pack(push, 1)
struct HomeBase {
  static constexpr size_t kWireSize = 87;
  static constexpr size_t kNameAt = 8;
  static constexpr size_t kMapImplIdAt = 79;

  uint8_t _nZone = 0;
  uint16_t _nAddress = 0;
  uint8_t reserved0[5] = {};
  // Text ending in a zero byte; a name without one ends at the field's end.
  char name[kMapImplIdAt - kNameAt] = {};
  uint32_t _nMapImplID = 0;
  uint8_t reserved1[4] = {};

  std::string nameText() const { return fieldText(name); }
  // The zone x 65536 + address form that names a home.
  uint32_t homeKey() const { return (static_cast<uint32_t>(_nZone) << 16) | _nAddress; }

  // The record from its 87 wire bytes; false (the record untouched) when
  // fewer are given.
  bool read(const uint8_t* bytes, size_t size);
  void write(uint8_t (&bytes)[kWireSize]) const;
};
struct HomeRent : HomeBase {};
struct HomeData : HomeRent {};
#pragma pack(pop)
static_assert(offsetof(HomeData, _nZone) == 0 && offsetof(HomeData, _nAddress) == 1 &&
              offsetof(HomeData, reserved0) == 3 && offsetof(HomeData, name) == HomeBase::kNameAt &&
              offsetof(HomeData, _nMapImplID) == HomeBase::kMapImplIdAt &&
              offsetof(HomeData, reserved1) == 83 && sizeof(HomeData) == HomeBase::kWireSize);

// Copies at most 256 bytes of text into the tenet, zero-filled; the field's
// last byte is never written.
void setGuildTenet(GuildData& guild, const char* text);
// The text form of "PlayerData"'s "__tostring": eleven labelled lines, the
// name cut to 30 characters.
std::string playerDataText(const PlayerData& player);

// The script classes and constants, one registration per kind.
void registerGuildRecords(lua_State* L);
void registerTitleRecords(lua_State* L);
void registerBuffRecords(lua_State* L);
void registerPlayerRecords(lua_State* L);
// "PetData", "PetCompoundInfo" and the pet constants.
void registerPetRecords(lua_State* L);
void registerMobRecords(lua_State* L);

}  // namespace zephrin
