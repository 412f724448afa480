#pragma once
// The loot and gathering messages: a corpse's loot right with its bag's
// entries, a bag's entries alone, a corpse's empty flag and a bag's
// release, a gathering's start, stop and refusal, the end of a steal, and
// the client's request that finishes a gathering. Shared by the client
// and the game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_logic_records.h"

namespace cvgame::msg {

enum LootMessageId : uint16_t {
  kPlayerApplyErrorGather = 397,
  kPlayerBeginGather = 398,
  kRequestStartGather = 400,
  kPlayerStopGather = 402,
  kLootRight = 1132,
  kLootEmpty = 1133,
  kLootsInfo = 1134,
  kPlayerStopSteal = 1349,
  kResReleaseCloseLoot = 1383,
};

// A loot entry on the wire: 90 bytes, a head (the item number, the count,
// the place in the bag, the priority and its value, the compact item's
// length) and the compact item in the 74 bytes left.
inline constexpr uint32_t kLootEntrySize = 90;
inline constexpr uint32_t kLootItemAt = 16;
inline constexpr uint32_t kLootLengthAt = 14;
inline constexpr uint32_t kLootItemRoom = kLootEntrySize - kLootItemAt;

// The entry's head and compact item into out (cleared first). False, with
// an Info line naming the caller, when the compact length is above the
// room the entry leaves; out then holds what was read and must not be
// kept.
bool readLootEntry(const char* caller, const uint8_t* entry, zephrin::LootInfo& out);
// The entry's 90 bytes from a record (the stand-in's loot).
Bytes lootEntryBytes(const zephrin::LootInfo& loot);

// A corpse's loot right, and its bag's entries (count byte, then count
// entries of 90 bytes; later bytes are not read).
struct LootRight {
  CVGAME_MESSAGE_HEAD(kLootRight, "GMA2C_LOOTRIGHT", false)
  uint8_t lootMode = 0;
  Mpid corpse;
  uint8_t right = 0;
  Mpid bag;
  Bytes entries;  // the count byte is entries.size() / 90
};

// A bag's entries alone: its key at byte 11 and the count at byte 20.
struct LootsInfo {
  CVGAME_MESSAGE_HEAD(kLootsInfo, "GMA2C_LOOTSINFO", false)
  uint8_t unread1[9] = {};
  Mpid bag;
  uint8_t unread2 = 0;
  Bytes entries;
};

// The lengths of the two messages that must be exact.
inline constexpr uint32_t kLootEmptyBytes = 11;
inline constexpr uint32_t kResReleaseCloseLootBytes = 10;

// A corpse's loot is empty, or not (exactly 11 bytes).
struct LootEmpty {
  CVGAME_MESSAGE_HEAD(kLootEmpty, "GMA2C_LOOTEMPTY", true)
  uint8_t empty = 0;
  Mpid corpse;
};

// A bag is released and its loot list closed (exactly 10 bytes).
struct ResReleaseCloseLoot {
  CVGAME_MESSAGE_HEAD(kResReleaseCloseLoot, "GMA2C_RES_RELEASE_CLOSELOOT", true)
  Mpid bag;
};

// A player starts gathering a resource NPC of a kind for a time (at least
// 21 bytes).
struct PlayerBeginGather {
  CVGAME_MESSAGE_HEAD(kPlayerBeginGather, "GMA2C_PLAYER_BEGINGATHER", false)
  Mpid gatherer;
  Mpid resource;
  uint8_t kind = 0;
  uint16_t gatherMs = 0;
};

// A player's gathering stops (at least 10 bytes; the byte after the MPID
// is not read).
struct PlayerStopGather {
  CVGAME_MESSAGE_HEAD(kPlayerStopGather, "GMA2C_PLAYER_STOPGATHER", false)
  Mpid gatherer;
};

// A player's steal stops (at least 10 bytes).
struct PlayerStopSteal {
  CVGAME_MESSAGE_HEAD(kPlayerStopSteal, "GMA2C_PLAYER_STOPSTEAL", false)
  Mpid player;
};

// The server refuses the user's gathering with a code (at least 3 bytes).
struct PlayerApplyErrorGather {
  CVGAME_MESSAGE_HEAD(kPlayerApplyErrorGather, "GMA2C_PLAYER_APPLYERRORGATHER", false)
  uint8_t code = 0;
};

// The user's gathering request with the tool's inventory position (255:
// none), exactly 3 bytes.
struct RequestStartGather {
  CVGAME_MESSAGE_HEAD(kRequestStartGather, "GMC2A_PLAYER_STARTGATHER", true)
  uint8_t toolPosition = 255;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeLoot(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
