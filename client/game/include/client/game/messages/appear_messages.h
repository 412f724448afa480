#pragma once
// The messages by which other players come into view and leave it, both
// ways: the normal record (exactly 79 bytes), the detail pack (its
// database id, then the head and sections that the appearance reader
// walks), the disappearance, and the client's two requests for a
// player's detail pack and equipment. Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum AppearMessageId : uint16_t {
  kNpcAppear = 243,
  kNpcDisappear = 244,
  kPlayerOtherAppear = 282,
  kPlayerDisappear = 287,
  kNpcCreateCorpse = 1119,
  kCorpseAppear = 1128,
  kCorpseDisappear = 1129,
  kMercenaryAppear = 1147,
  kMercenaryDisappear = 1148,
  kMercenaryMove = 1149,
  kMercenaryDirection = 1183,
  kLuaBuffAppear = 1262,
  kPlayerAppearDetail = 1327,
  kRequestAppearDetail = 1328,
  kRequestEquipData = 1329,
};

struct PlayerOtherAppear {
  CVGAME_MESSAGE_HEAD(kPlayerOtherAppear, "GMA2C_PLAYER_OTHERAPPEAR", true)
  static constexpr uint32_t kSize = 79;
  uint8_t unread = 0;
  uint32_t detailStamp = 0;
  uint32_t equipStamp = 0;
  Mpid player;
  uint32_t databaseId = 0;
  float position[3] = {};
  uint32_t moveTarget[3] = {};  // three words, kept as they come
  uint32_t ability = 0;         // 0: none
  float facing[3] = {};
  uint32_t hp = 0, mp = 0, ep = 0;
  int32_t castMs = 0;
};

// The detail pack: the database id, then the rest of the pack as it came.
struct PlayerAppearDetail {
  CVGAME_MESSAGE_HEAD(kPlayerAppearDetail, "GMA2C_PLAYER_OTHERAPPEAR_DETAIL", false)
  uint32_t databaseId = 0;
  Bytes rest;  // the pack from byte 6 on
};

// The disappearance (at least 10 bytes; later bytes are not read).
struct PlayerDisappear {
  CVGAME_MESSAGE_HEAD(kPlayerDisappear, "GMA2C_PLAYER_DISAPPEAR", false)
  Mpid player;
};

// An NPC comes into view: at least 155 bytes (later bytes are not read).
// The values without a named use are kept as they come.
struct NpcAppear {
  CVGAME_MESSAGE_HEAD(kNpcAppear, "GMA2C_NPC_APPEAR", false)
  static constexpr uint32_t kSize = 155;
  Mpid npc;
  Mpid target;
  uint8_t targetType = 0;
  uint8_t targetIndex = 0;
  uint32_t npcId = 0;
  float position[3] = {};
  uint8_t state = 0;
  uint8_t pose = 0;
  float moveTarget[3] = {};
  float speed = 0.0f;
  uint32_t value54 = 0;
  uint32_t hp = 0, mp = 0, ep = 0;
  uint32_t maxHP = 0, maxMP = 0, maxEP = 0;
  uint32_t action = 0;
  // The cast in progress: two values, the byte between them, how long
  // ago it started (milliseconds) and its last value.
  uint32_t castA = 0;
  uint8_t castB = 0;
  uint32_t castC = 0;
  int32_t castElapsedMs = 0;
  int32_t castD = 0;
  uint32_t values103[4] = {};
  uint32_t value119 = 0;
  uint32_t slot123 = 0;
  uint8_t flag127 = 0;
  uint32_t value128 = 0;
  Mpid vehicle;
  uint8_t seat = 0;
  float facing[3] = {};
  uint8_t flag153 = 0;
  uint8_t battle = 0;
};

// The disappearances of NPCs, corpses and mercenaries: the character's
// MPID (later bytes are not read).
struct NpcDisappear {
  CVGAME_MESSAGE_HEAD(kNpcDisappear, "GMA2C_NPC_DISAPPEAR", false)
  Mpid who;
};
struct CorpseDisappear {
  CVGAME_MESSAGE_HEAD(kCorpseDisappear, "GMA2C_CORPSE_DISAPPEAR", false)
  Mpid who;
};
struct MercenaryDisappear {
  CVGAME_MESSAGE_HEAD(kMercenaryDisappear, "GMA2C_MERCENARY_DISAPPEAR", false)
  Mpid who;
};

// A dead NPC becomes a corpse of the given MPID.
struct NpcCreateCorpse {
  CVGAME_MESSAGE_HEAD(kNpcCreateCorpse, "GMA2C_NPC_CREATECORPSE", false)
  Mpid npc;
  Mpid corpse;
};

// A mercenary comes into view: its master, place and maxima, then its
// 83-byte record (bytes 66 to 148: the master's identity, the monster id,
// its value, its level and points), its AI state and its task flag.
struct MercenaryAppear {
  CVGAME_MESSAGE_HEAD(kMercenaryAppear, "GMA2C_MERCENARY_APPEAR", false)
  static constexpr uint32_t kRecordOffset = 66;
  static constexpr uint32_t kRecordSize = 83;
  Mpid master;
  Mpid mercenary;
  uint32_t pose = 0;
  float position[3] = {};
  float target[3] = {};
  float facingAngle = 0.0f;
  float speed = 0.0f;
  uint32_t maxHP = 0, maxMP = 0, maxEP = 0;
  uint8_t record[kRecordSize] = {};
  uint8_t aiState = 0;
  uint8_t taskFlag = 0;

  // A field of the record by its offset in the message (66 to 148).
  uint32_t recordU32(uint32_t offset) const;
  uint32_t monsterId() const { return recordU32(70); }
  uint32_t level() const { return recordU32(105); }
  uint32_t hp() const { return recordU32(109); }
  uint32_t mp() const { return recordU32(113); }
  uint32_t ep() const { return recordU32(117); }
};

// A corpse comes into view with the loot of its bag: N entries of 90
// bytes, each a head (item number, count, position in the bag, priority
// and its value, the compact item's length) and the compact item.
struct CorpseAppear {
  CVGAME_MESSAGE_HEAD(kCorpseAppear, "GMA2C_CORPSE_APPEAR", false)
  static constexpr uint32_t kEntrySize = 90;
  Mpid corpse;
  uint32_t npcId = 0;
  uint8_t unread1[5] = {};
  float position[3] = {};
  uint8_t identity[8] = {};
  uint8_t unread2[4] = {};
  uint8_t lootRight = 0;
  uint8_t lootsEmpty = 0;
  Mpid lootBag;
  Bytes entries;  // the count byte is entries.size() / 90
};

struct MercenaryMove {
  CVGAME_MESSAGE_HEAD(kMercenaryMove, "GMA2C_MERCENARY_MOVE", false)
  Mpid mercenary;
  float from[3] = {};
  float target[3] = {};
  float speed = 0.0f;
};

struct MercenaryDirection {
  CVGAME_MESSAGE_HEAD(kMercenaryDirection, "GMA2C_MERCENARY_DIRECTION", false)
  Mpid mercenary;
  float direction[3] = {};
};

// The script buffs of a character coming into view: exactly 12 + 16 x N
// bytes with N below 100.
struct LuaBuffAppear {
  CVGAME_MESSAGE_HEAD(kLuaBuffAppear, "GMA2C_LUABUFF_APPEAR", true)
  static constexpr uint32_t kEntrySize = 16;
  static constexpr uint32_t kMaxEntries = 99;
  uint8_t entityType = 0;
  Mpid who;
  Bytes entries;  // the count byte is entries.size() / 16
};

struct RequestAppearDetail {
  CVGAME_MESSAGE_HEAD(kRequestAppearDetail, "GMC2A_REQUEST_APPEAR_DETAIL", true)
  uint32_t databaseId = 0;
};

struct RequestEquipData {
  CVGAME_MESSAGE_HEAD(kRequestEquipData, "GMC2A_REQUEST_EQUIP_DATA", true)
  uint32_t databaseId = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeAppear(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known);

}  // namespace cvgame::msg
