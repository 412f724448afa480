#pragma once
// The guild storage's item and gold logs, a manor's records, the positions
// of the members of the user's side on a battlefield and a character's
// temporary faction. The logs and the positions are exact: their count
// byte says how many fixed-size records follow, and nothing else may. The
// names are 31-byte fields that end at their first zero or at their end.
// Shared by the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum GuildLogMessageId : uint16_t {
  kTempFaction = 1159,
  kGuildItemLog = 1217,
  kGuildGoldLog = 1218,
  kFactionMemberPos = 1356,
  kFactionPlayerPos = 1358,
  kManorRecords = 1405,
};

// The room of a member's or player's name in the log records.
inline constexpr size_t kLogNameBytes = 31;

// When a guild storage's log entry happened and which member made it.
struct GuildLogStamp {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  char name[kLogNameBytes] = {};
  std::string nameText() const { return fieldText(name, sizeof name); }
};

// An item put into (added 1) or taken out of (0) the guild storage.
struct GuildItemLogRecord {
  static constexpr uint32_t kSize = 43;
  int32_t itemId = 0;
  uint8_t added = 0;
  uint8_t count = 0;
  GuildLogStamp stamp;
};

// Gold moved in or out of the guild storage.
struct GuildGoldLogRecord {
  static constexpr uint32_t kSize = 41;
  int32_t gold = 0;
  GuildLogStamp stamp;
};

// One entry of a manor's record.
struct ManorRecord {
  static constexpr uint32_t kSize = 44;
  uint8_t type = 0;
  int32_t value1 = 0;
  int32_t value2 = 0;
  char playerName[kLogNameBytes] = {};
  int32_t time = 0;
  std::string playerNameText() const { return fieldText(playerName, sizeof playerName); }
};

// A member of the user's side and its two map coordinates (x first).
struct FactionPosition {
  static constexpr uint32_t kSize = 12;
  uint32_t memberId = 0;
  float first = 0.0f;
  float second = 0.0f;
};

// Exactly 3 + 43 n bytes: the count byte n, then n item records.
struct GuildItemLog {
  CVGAME_MESSAGE_HEAD(kGuildItemLog, "GMLOG2C_GUILD_ITEMLOG", true)
  std::vector<GuildItemLogRecord> records;  // at most 255
};

// Exactly 3 + 41 n bytes: the count byte n, then n gold records.
struct GuildGoldLog {
  CVGAME_MESSAGE_HEAD(kGuildGoldLog, "GMLOG2C_GUILD_GOLDLOG", true)
  std::vector<GuildGoldLogRecord> records;  // at most 255
};

// Exactly 3 + 44 n bytes: the count byte n, then n manor records.
struct ManorRecords {
  CVGAME_MESSAGE_HEAD(kManorRecords, "GMLOG2C_MANOR_RECORD", true)
  std::vector<ManorRecord> records;  // at most 255
};

// Exactly 3 + 12 n bytes: the count byte n, then n member positions.
struct FactionMemberPos {
  CVGAME_MESSAGE_HEAD(kFactionMemberPos, "GMA2C_FACTION_MEMBER_POS", true)
  std::vector<FactionPosition> positions;  // at most 255
};

// Exactly 14 bytes: one member position.
struct FactionPlayerPos {
  CVGAME_MESSAGE_HEAD(kFactionPlayerPos, "GMA2C_FACTION_PLAYER_POS", true)
  FactionPosition position;
};

// At least 13 bytes: the character's entity type and MPID, and its
// faction; later bytes are not read.
struct TempFaction {
  CVGAME_MESSAGE_HEAD(kTempFaction, "GMA2C_TEMP_FACTION", false)
  uint8_t entityType = 0;
  Mpid who;
  uint16_t faction = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeGuildLog(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                      bool& known);

}  // namespace cvgame::msg
