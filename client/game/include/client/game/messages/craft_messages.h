#pragma once
// The messages of crafting and stalls: making, its stop and cancel,
// enchanting and disenchanting, the user's profession records, and a
// player's stall opening, closing and selling. Shared by the client and
// the game-server stand-in, like the login road's (login_messages.h).
#include <array>
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/profession.h"

namespace cvgame::msg {

enum CraftMessageId : uint16_t {
  kProfessionList = 392,
  kProfessionAdd = 394,
  kProfessionFull = 395,
  kEnchantStart = 404,
  kProfessionStop = 407,
  kMakeBegin = 408,
  kMakeEnd = 409,
  kMakeStart = 410,
  kDisenchantStart = 414,
  kProfessionExp = 415,
  kProfessionForget = 416,
  kProfessionRemove = 417,
  kProfessionExpLimit = 418,
  kProfessionWorkStop = 419,
  kProfessionSubType = 420,
  kProfessionAddRecipe = 421,
  kStallStartError = 499,
  kStallStart = 500,
  kStallCancel = 502,
  kStallSaleOut = 507,
  kProfessionMakeCancel = 1313,
};

// A player starts making a recipe, named by its profession type and id
// (at least 18 bytes).
struct MakeStart {
  CVGAME_MESSAGE_HEAD(kMakeStart, "GMA2C_MAKE_START", false)
  Mpid maker;
  uint16_t professionType = 0;
  uint16_t recipeId = 0;
  uint32_t makeMs = 0;
};

// A player's crafting ends with its result (at least 11 bytes).
struct ProfessionStop {
  CVGAME_MESSAGE_HEAD(kProfessionStop, "GMA2C_PROFESSION_STOP", false)
  Mpid maker;
  uint8_t result = 0;
};

// A player's making is cancelled (at least 10 bytes).
struct ProfessionMakeCancel {
  CVGAME_MESSAGE_HEAD(kProfessionMakeCancel, "GMA2C_PROFESSION_MAKE_CANCEL", false)
  Mpid maker;
};

// A player starts enchanting (at least 10 bytes).
struct EnchantStart {
  CVGAME_MESSAGE_HEAD(kEnchantStart, "GMA2C_ENCHANT_START", false)
  Mpid player;
};

// A player starts disenchanting an item of a kind (at least 12 bytes).
struct DisenchantStart {
  CVGAME_MESSAGE_HEAD(kDisenchantStart, "GMA2C_DISENCHANT_START", false)
  Mpid player;
  uint16_t kind = 0;
};

// One value of one of the user's professions (at least 8 bytes each).
struct ProfessionExp {
  CVGAME_MESSAGE_HEAD(kProfessionExp, "GMA2C_PLAYER_PROFESSIONEXP", false)
  uint16_t profession = 0;
  uint32_t value = 0;
};
struct ProfessionExpLimit {
  CVGAME_MESSAGE_HEAD(kProfessionExpLimit, "GMA2C_PLAYER_PROFESSIONEXPLIMIT", false)
  uint16_t profession = 0;
  uint32_t value = 0;
};
struct ProfessionSubType {
  CVGAME_MESSAGE_HEAD(kProfessionSubType, "GMA2C_PLAYER_PROFESSION_SUBTYPE", false)
  uint16_t profession = 0;
  uint32_t value = 0;
};

// The user learnt a recipe of a profession (at least 6 bytes).
struct ProfessionAddRecipe {
  CVGAME_MESSAGE_HEAD(kProfessionAddRecipe, "GMA2C_PLAYER_PROFESSION_ADDRECIPE", false)
  uint16_t profession = 0;
  uint16_t recipe = 0;
};

// The user's stall could not open: the id alone is read.
struct StallStartError {
  CVGAME_MESSAGE_HEAD(kStallStartError, "GMA2C_STALL_START_ERROR", false)
};

// A player opens a stall under a name of n bytes (at least 11 + n).
struct StallStart {
  CVGAME_MESSAGE_HEAD(kStallStart, "GMA2C_STALL_START", false)
  Mpid player;
  Bytes name;
};

// A player closes a stall (at least 10 bytes).
struct StallCancel {
  CVGAME_MESSAGE_HEAD(kStallCancel, "GMA2C_STALL_CANCEL", false)
  Mpid player;
};

// A stall sold an item; the two bytes are the stall dialogs' (at least 24).
struct StallSaleOut {
  CVGAME_MESSAGE_HEAD(kStallSaleOut, "GMA2C_STALL_SALEOUT", false)
  Mpid seller;
  Mpid buyer;
  uint8_t first = 0;
  uint8_t second = 0;
  uint32_t itemId = 0;
};

// The user's profession records: a 16-bit count, then the records. Only
// the whole records present are read; a count above them is an Info line.
struct ProfessionList {
  CVGAME_MESSAGE_HEAD(kProfessionList, "GMA2C_PLAYER_PROFESSIONLIST", false)
  std::vector<zephrin::ProfessionRecord> records;
  // The count the message states (0 in a list made here: the records'
  // count), and the bytes after its whole records (a cut record), kept so
  // that the message encodes to the bytes read.
  uint16_t count = 0;
  Bytes rest;
};

// The user learnt a profession (at least 184 bytes).
struct ProfessionAdd {
  CVGAME_MESSAGE_HEAD(kProfessionAdd, "GMA2C_PLAYER_ADDPROFESSION", false)
  zephrin::ProfessionRecord record;
};

// The user has as many professions as allowed: the id alone is read.
struct ProfessionFull {
  CVGAME_MESSAGE_HEAD(kProfessionFull, "GMA2C_PLAYER_PROFESSIONFULL", false)
};

// The user forgot a profession (at least 4 bytes).
struct ProfessionRemove {
  CVGAME_MESSAGE_HEAD(kProfessionRemove, "GMA2C_PLAYER_REMOVEPROFESSION", false)
  uint16_t profession = 0;
};

// The user asks to forget a profession (4 bytes).
struct ProfessionForget {
  CVGAME_MESSAGE_HEAD(kProfessionForget, "GMC2A_PLAYER_FORGETPROFESSION", true)
  uint16_t profession = 0;
};

// ---- making: the user's requests ----

// The user asks to start making a recipe (6 bytes).
struct MakeBegin {
  CVGAME_MESSAGE_HEAD(kMakeBegin, "GMC2A_PROFESSION_MAKE_BEGIN", true)
  uint16_t profession = 0;
  uint16_t recipe = 0;
};

// One inventory slot a make draws from, with the count taken from it.
struct MakeMaterial {
  uint8_t slot = 0;
  uint16_t count = 0;
  bool operator==(const MakeMaterial&) const = default;
};

// The user ends (or, all zero, cancels) a make: 20 bytes and three per
// material entry. The count is one byte; a list longer than 255 entries
// does not encode (the caller refuses such a make before starting it).
struct MakeEnd {
  CVGAME_MESSAGE_HEAD(kMakeEnd, "GMC2A_PROFESSION_MAKE_END", true)
  static constexpr size_t kMostEntries = 255;
  uint16_t recipe = 0;
  uint16_t profession = 0;
  Mpid npc;
  uint32_t rare = 0;
  uint8_t gender = 0;
  std::vector<MakeMaterial> materials;
};

// The user's crafting or disenchanting stops: the id alone (2 bytes).
struct ProfessionWorkStop {
  CVGAME_MESSAGE_HEAD(kProfessionWorkStop, "GMC2A_PROFESSION_WORK_STOP", true)
};

// ---- the teachers: the offers' entries and the learn requests ----

enum TeachMessageId : uint16_t {
  kTeachLearnSkill = 257,
  kTeachLearnRecipe = 259,
};

// One entry of the recipe teacher's offer (8 bytes of 258): the recipe
// id, its profession type and the undiscounted price.
struct TeachRecipeEntry {
  static constexpr size_t kBytes = 8;
  uint16_t recipeId = 0;
  uint16_t professionType = 0;
  uint32_t price = 0;
  static TeachRecipeEntry from(const std::array<uint8_t, kBytes>& bytes);
  std::array<uint8_t, kBytes> bytes() const;
};

// One entry of the skill teacher's offer (11 bytes of 256): the skill id,
// the level taught, the experience cost (compared signed with the user's
// experience) and the undiscounted price.
struct TeachSkillEntry {
  static constexpr size_t kBytes = 11;
  uint16_t skillId = 0;
  uint8_t level = 0;
  int32_t expCost = 0;
  uint32_t price = 0;
  static TeachSkillEntry from(const std::array<uint8_t, kBytes>& bytes);
  std::array<uint8_t, kBytes> bytes() const;
};

// The user learns the skill entry at an index of the offer (6 bytes):
// mode 0xFFFF studies it, 0 breaks it.
struct TeachLearnSkill {
  CVGAME_MESSAGE_HEAD(kTeachLearnSkill, "GMC2A_NPC_TEACH_LEARNSKILL", true)
  static constexpr uint16_t kStudy = 0xFFFF;
  static constexpr uint16_t kBreak = 0;
  uint16_t index = 0;
  uint16_t mode = kStudy;
};

// The user learns the recipe entry at an index of the offer (4 bytes).
struct TeachLearnRecipe {
  CVGAME_MESSAGE_HEAD(kTeachLearnRecipe, "GMC2A_NPC_TEACH_LEARNRECIPE", true)
  uint16_t index = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeCraft(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
