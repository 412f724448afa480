#pragma once
// The skill and combat messages, both ways: casts and their ends, skill
// effects, the use of a skill with its targets, spell delays and breaks,
// targets, entity states, battle starts and ends, integer properties and
// the battle information; and the client's skill-on-target request and
// cast-complete notice and skill-use request; the player's learned skills
// (the whole list and one learned skill) and the action bar's set request
// that a level change sends. Shared by the client and the game-server
// stand-in, like the login road's (login_messages.h). Bytes that the
// client does not read are kept, so that a record encodes to the bytes it
// was read from.
#include <cstdint>

#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_records.h"
#include "zephrin/skill_info.h"

namespace cvgame::msg {

enum SkillMessageId : uint16_t {
  kSkillList = 220,
  kSkillOnTarget = 223,
  kSpeedBarSet = 241,
  kSkillLearn = 386,
  kSkillCast = 224,
  kSkillEffect = 225,
  kBattleInfo = 260,
  kCastComplete = 771,
  kSkillCastEnd = 772,
  kUseSkill = 1121,
  kSkillUseRequest = 1122,
  kSpellDelay = 1123,
  kSpellBroken = 1124,
  kTargetSet = 1126,
  kEntityState = 1150,
  kBattleStart = 1151,
  kBattleEnd = 1152,
  kEntityProInteger = 1160,
};

// A cast begins (at least 27 bytes; later bytes are not read).
struct SkillCast {
  CVGAME_MESSAGE_HEAD(kSkillCast, "GMA2C_PLAYER_SKILLCAST", false)
  uint8_t unread1[3] = {};
  Mpid caster;
  uint8_t unread2[9] = {};
  uint8_t castKind = 0;  // 1 the caster, 2 its shown pet
  uint32_t castMs = 0;
};

// A cast ends (at least 14 bytes).
struct SkillCastEnd {
  CVGAME_MESSAGE_HEAD(kSkillCastEnd, "GMA2C_PLAYER_SKILLCAST_END", false)
  static constexpr uint8_t kOriginUser = 127;
  Mpid caster;
  uint8_t origin = 0;
  uint16_t skillId = 0;
  uint8_t level = 0;
};

// The effects of a skill on a target: count records of 32 bytes (at least
// 12 + 32 x count bytes).
struct SkillEffect {
  CVGAME_MESSAGE_HEAD(kSkillEffect, "GMA2C_PLAYER_SKILLEFFECT", false)
  static constexpr uint32_t kRecordSize = 32;
  struct Record {
    uint16_t kind = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    uint8_t sourceType = 0;
    Mpid source;
    uint8_t unread1[4] = {};
    uint8_t scriptFlag = 0;
    uint8_t unread2[4] = {};
    uint16_t scriptValue = 0;
    uint8_t scriptByteA = 0;
    uint8_t scriptByteB = 0;
  };
  uint8_t targetType = 0;
  Mpid target;
  std::vector<Record> records;  // the count byte is records.size()
};

// A skill is used: the user's place and aim, the skill and its values, and
// count target records of 9 bytes from byte 64 (at least 64 + 9 x count
// bytes). The three points must be world coordinates.
struct UseSkill {
  CVGAME_MESSAGE_HEAD(kUseSkill, "GMA2C_SENDUSESKILL", false)
  static constexpr uint32_t kTargetsAt = 64;
  struct Target {
    uint8_t type = 0;
    Mpid id;
  };
  float position[3] = {};
  float aim[3] = {};
  uint8_t userType = 0;
  Mpid user;
  uint8_t vehicleFlag = 0;
  uint32_t skillId = 0;
  uint8_t level = 0;
  uint8_t secondByte = 0;
  uint32_t secondValue = 0;
  uint32_t castValue = 0;
  uint8_t flag = 0;
  float point[3] = {};
  std::vector<Target> targets;  // the count byte is targets.size()
};

// Exactly 19 bytes: kind 1 player, 2 NPC.
struct SpellDelay {
  CVGAME_MESSAGE_HEAD(kSpellDelay, "GMA2C_SPELL_DELAY", true)
  static constexpr uint32_t kSize = 19;
  uint8_t kind = 0;
  Mpid who;
  uint32_t skillId = 0;
  uint32_t delay = 0;
};

// Exactly 15 bytes.
struct SpellBroken {
  CVGAME_MESSAGE_HEAD(kSpellBroken, "GMA2C_SPELL_BROKEN", true)
  static constexpr uint32_t kSize = 15;
  uint8_t entityType = 0;
  Mpid who;
  uint32_t skillId = 0;
};

// Exactly 21 bytes: the chooser (kind 1 player, 2 NPC, 7 mercenary) takes
// the target.
struct TargetSet {
  CVGAME_MESSAGE_HEAD(kTargetSet, "GMA2C_TARGET", true)
  static constexpr uint32_t kSize = 21;
  Mpid target;
  uint8_t targetType = 0;
  uint8_t targetIndex = 0;
  uint8_t chooserKind = 0;
  Mpid chooser;
};

// At least 12 bytes.
struct EntityState {
  CVGAME_MESSAGE_HEAD(kEntityState, "GMA2C_ENTITY_STATE", false)
  uint8_t entityType = 0;
  Mpid who;
  uint8_t state = 0;
};

// At least 11 bytes each.
struct BattleStart {
  CVGAME_MESSAGE_HEAD(kBattleStart, "GMA2C_BATTLE_START", false)
  uint8_t entityType = 0;
  Mpid who;
};
struct BattleEnd {
  CVGAME_MESSAGE_HEAD(kBattleEnd, "GMA2C_BATTLE_END", false)
  uint8_t entityType = 0;
  Mpid who;
};

// Exactly 12 + 6 x count bytes. Entity type 4 names the user's pet by the
// index in the first word of the MPID.
struct EntityProInteger {
  CVGAME_MESSAGE_HEAD(kEntityProInteger, "GMA2C_ENTITY_PROPERTY_INTEGER", true)
  static constexpr uint32_t kHeadSize = 12;
  static constexpr uint32_t kRecordSize = 6;
  static constexpr uint8_t kUserPet = 4;
  struct Record {
    uint16_t id = 0;
    uint32_t value = 0;
  };
  uint8_t entityType = 0;
  Mpid who;
  std::vector<Record> records;  // the count byte is records.size()
  // The length a message with this count byte must have.
  static uint32_t sizeFor(uint8_t count) { return kHeadSize + kRecordSize * count; }
};

// The battle information, kept whole.
struct BattleInfo {
  CVGAME_MESSAGE_HEAD(kBattleInfo, "GMA2C_PLAYER_BATTLEINFO", false)
  Bytes rest;  // the message after its id
};

// The skill-on-target request: exactly 15 bytes.
struct SkillOnTarget {
  CVGAME_MESSAGE_HEAD(kSkillOnTarget, "GMC2A_SKILL_ON_TARGET", true)
  static constexpr uint32_t kSize = 15;
  uint8_t skillIndex = 0;
  uint8_t level = 0;
  uint8_t targetKind = 0;
  Mpid target;
  uint8_t petSlot = 0;
  uint8_t casterKind = 0;
};

// The skill-use request of the local player, its mercenary or its
// vehicle: exactly 59 bytes. The target is named by its entity type and
// id (both 0 without one); the target point is the caster's position when
// the skill names no point.
struct SkillUseRequest {
  CVGAME_MESSAGE_HEAD(kSkillUseRequest, "GMC2A_USESKILL", true)
  static constexpr uint32_t kSize = 59;
  static constexpr uint8_t kCasterUser = 0;
  static constexpr uint8_t kCasterMercenary = 1;
  static constexpr uint8_t kCasterVehicle = 2;
  float position[3] = {};
  float facing[3] = {};
  uint8_t casterKind = 0;
  uint32_t skillId = 0;
  uint32_t parameter = 0;
  uint8_t level = 0;
  uint8_t targetType = 0;
  Mpid target;
  float point[3] = {};
  uint8_t valueA = 0;
  uint8_t valueB = 0;
};

// The cast-complete notice: the bare id.
struct CastComplete {
  CVGAME_MESSAGE_HEAD(kCastComplete, "GMC2A_SKILLCAST_COMPLETE", true)
};

// ---- the learned skills ----
// The whole list: a u16 count and that many 8-byte records (exactly 4 + 8
// x count bytes), each a slot, skill id, level, enchant skill id and rate.
struct SkillList {
  CVGAME_MESSAGE_HEAD(kSkillList, "GMA2C_PLAYER_SKILLEXPLIST", true)
  static constexpr uint32_t kRecordSize = 8;
  std::vector<zephrin::SkillData> records;  // the count is records.size()
};

// One skill learned or levelled: exactly 6 bytes.
struct SkillLearn {
  CVGAME_MESSAGE_HEAD(kSkillLearn, "GMA2C_PLAYER_SKILLLEARN", true)
  static constexpr uint32_t kSize = 6;
  uint8_t slot = 0;
  uint16_t skillId = 0;
  uint8_t level = 0;
};

// The action bar's set request: one 10-byte entry record carrying its
// own position (exactly 12 bytes).
struct SpeedBarSet {
  CVGAME_MESSAGE_HEAD(kSpeedBarSet, "GMC2A_PLAYER_SPEEDBAR_SET", true)
  static constexpr uint32_t kSize = 12;
  zephrin::SpeedBarInfo entry;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeSkill(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
