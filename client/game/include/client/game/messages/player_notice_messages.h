#pragma once
// The messages that tell the client about a player outside its
// appearance: the information card, the integer and string properties,
// the switch word, a team member's points, the rename result and the
// error notice. Each has a least length below which it is refused; texts
// end at their first zero byte inside their field. Shared by the client
// and the game-server stand-in, like the login road's (login_messages.h).
// The highest level and the account and role identities are the login
// road's (MaxLevel, UpdateAccount, UpdateRole, PlayerSelect).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum PlayerNoticeId : uint16_t {
  kPlayerErrorNotice = 30,
  kPlayerSwitch = 376,
  kPlayerPropertyInteger = 380,
  kPlayerPropertyString = 381,
  kPlayerInfo = 765,
  kPlayerAttrChanged = 775,
  kRenameResult = 822,
};

// The information card: the name (31 bytes with its zero), the class code
// (job x 100000000 + number x 10000 + part b x 100 + part c), the sex, the
// level, the map id and a free text to the end of the message.
struct PlayerInfo {
  CVGAME_MESSAGE_HEAD(kPlayerInfo, "GMA2C_PLAYER_INFO", false)
  char name[31] = {};
  uint32_t classCode = 0;
  uint8_t unread1[2] = {};
  uint8_t sex = 0;
  int16_t level = 0;
  uint16_t mapId = 0;
  uint8_t unread2 = 0;
  Bytes freeText;  // from byte 45 to the end, as it came
  std::string nameText() const { return fieldText(name, sizeof name); }
  std::string freeTextText() const;
};

// Integer properties: N entries of a property id and its value.
struct PlayerPropertyInteger {
  CVGAME_MESSAGE_HEAD(kPlayerPropertyInteger, "GMA2C_PLAYER_PROPERTY_INTEGER", false)
  static constexpr uint32_t kEntrySize = 5;
  struct Entry {
    uint8_t id = 0;
    uint32_t value = 0;
    bool operator==(const Entry&) const = default;
  };
  Mpid player;
  std::vector<Entry> entries;  // the count byte is entries.size(), at most 255
};

// String properties: the player, then the property record that the
// character reads (its count at byte 10), kept as it came.
struct PlayerPropertyString {
  CVGAME_MESSAGE_HEAD(kPlayerPropertyString, "GMA2C_PLAYER_PROPERTY_STRING", false)
  Mpid player;
  Bytes record;  // from byte 10 to the end, at least its count byte
};

// The switch word of a player: two words, the first holding the bits.
struct PlayerSwitch {
  CVGAME_MESSAGE_HEAD(kPlayerSwitch, "GMA2C_PLAYER_SETSWITCH", false)
  Mpid player;
  uint32_t words[2] = {0, 0};
  uint64_t word() const { return words[0] | static_cast<uint64_t>(words[1]) << 32; }
};

// A team member's hit points (kind 0) or mana points (kind 1).
struct PlayerAttrChanged {
  CVGAME_MESSAGE_HEAD(kPlayerAttrChanged, "GMA2C_PLAYER_ATTR_CHANGED", false)
  uint8_t kind = 0;
  uint32_t value = 0;
  uint32_t maximum = 0;
  Mpid player;
};

// The answer to a rename: the low four bits the code, the high four an
// extra value.
struct RenameResult {
  CVGAME_MESSAGE_HEAD(kRenameResult, "GMA2C_RENAME_RESULT", false)
  uint8_t result = 0;
  uint8_t code() const { return result & 0x0f; }
  uint8_t extra() const { return result >> 4; }
};

// A refusal, failure or short notice: its code and two values, which some
// codes read as one 64-bit number (value 1 the low half) or as an MPID.
struct PlayerErrorNotice {
  CVGAME_MESSAGE_HEAD(kPlayerErrorNotice, "GMA2C_PLAYER_ERROR", false)
  uint32_t code = 0;
  uint32_t value1 = 0;
  uint32_t value2 = 0;
  uint64_t wide() const { return value1 | static_cast<uint64_t>(value2) << 32; }
};

// reencode's part for the messages above (see login_messages.h).
bool reencodePlayerNotice(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known);

}  // namespace cvgame::msg
