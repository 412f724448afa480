#pragma once
// The friend list's messages: the list (109), a friend added (113), being
// added by someone (116), a friend deleted (118), a friend's state (124),
// a change of a friend's text-message settings (690), a friend request
// (730) and a friend's new name (831); and the requests to add (110),
// delete (117), answer a request (731), summon a friend (806) and teleport
// to one (801). Names end at their first zero byte within their field or
// the message. Shared by the client and the game-server stand-in, like the
// login road's (login_messages.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_logic_records.h"

namespace cvgame::msg {

enum FriendMessageId : uint16_t {
  kFriendList = 109,
  kFriendAddRequest = 110,
  kFriendAdd = 113,
  kFriendAddAnswer = 116,
  kFriendDeleteRequest = 117,
  kFriendDelete = 118,
  kFriendState = 124,
  kFriendSmsChange = 690,
  kFriendRequest = 730,
  kFriendRequestAnswer = 731,
  kFriendTeleportRequest = 801,
  kFriendSummonRequest = 806,
  kFriendName = 831,
};

inline constexpr uint32_t kFriendCardBytes = sizeof(zephrin::FriendCard);
inline constexpr uint32_t kFriendInfoBytes = sizeof(zephrin::FriendInfo);

// One record of the list: a card and its online and manor bytes as sent
// (any value; not 0 is set).
struct ListedFriend {
  zephrin::FriendCard card{};
  uint8_t online = 0;
  uint8_t manor = 0;
  zephrin::FriendInfo info() const;
};

// u8 count, then count 245-byte records (at least 3 + 245 x count bytes).
struct FriendList {
  CVGAME_MESSAGE_HEAD(kFriendList, "GMA2C_FRIEND_LIST", false)
  std::vector<ListedFriend> friends;
};

// A friend added: its card (at least 245 bytes).
struct FriendAdd {
  CVGAME_MESSAGE_HEAD(kFriendAdd, "GMA2C_FRIEND_ADD", false)
  zephrin::FriendCard card{};
};

// The player who added the local player: a 31-byte name (at least 33).
struct FriendAddAnswer {
  CVGAME_MESSAGE_HEAD(kFriendAddAnswer, "GMA2C_FRIEND_ADDANSWER", false)
  static constexpr size_t kNameBytes = 31;
  char name[kNameBytes] = {};
  std::string nameText() const { return fieldText(name, sizeof name); }
};

// A friend gone, or -255 for all of them (at least 6 bytes).
inline constexpr int32_t kFriendDeleteAll = -255;
struct FriendDelete {
  CVGAME_MESSAGE_HEAD(kFriendDelete, "GMA2C_FRIEND_DELETE", false)
  int32_t id = 0;
};

// A friend's state: the kind, its value (u16 for kinds 1 to 4, else u8)
// and for kinds 3 and 4 the announce flag. At least 8 bytes, 9 for kinds
// 1 and 2, 10 for kinds 3 and 4; kind 5 carries one byte not used.
struct FriendState {
  CVGAME_MESSAGE_HEAD(kFriendState, "GMA2C_FRIEND_STATE", false)
  enum Kind : uint8_t {
    kOnline = 0,
    kMap = 1,
    kLevel = 2,
    kFavorToOther = 3,
    kFavorToSelf = 4,
    kRoleDeleted = 5,
    kManor = 6,
  };
  static bool wideValue(uint8_t kind) { return kind >= kMap && kind <= kFavorToSelf; }
  static bool announced(uint8_t kind) { return kind == kFavorToOther || kind == kFavorToSelf; }
  int32_t id = 0;
  uint8_t kind = 0;
  uint16_t value = 0;
  uint8_t announce = 0;
};

// A change of a friend's text-message settings: the kind (1 to 10) and
// its data, everything behind it (at least 7 bytes). The settings' own
// routine reads the whole message.
struct FriendSmsChange {
  CVGAME_MESSAGE_HEAD(kFriendSmsChange, "GMA2M_PLAYER_IMMEDIATE", false)
  uint32_t id = 0;
  uint8_t kind = 0;
  Bytes data;
};

// A player id and a name from byte 6 up to its first zero byte, or to the
// end of a message without one (at least 7 bytes): the friend request
// (730) and a friend's new name (831).
template <uint16_t Id>
struct FriendNamed {
  static constexpr uint16_t kId = Id;
  static constexpr const char* kName =
      Id == kFriendRequest ? "GMA2C_FRIEND_ADDREQUEST" : "GMA2C_FRIEND_NAME";
  static constexpr bool kExact = false;
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
  uint32_t id = 0;
  std::string name;
  bool terminated = true;  // a zero byte ended the name
};
using FriendRequest = FriendNamed<kFriendRequest>;
using FriendName = FriendNamed<kFriendName>;

// ---- requests ----

// Add a friend by database id (mode 0: the i32 at offset 3) or by name
// (mode 1: the zero-terminated name from offset 3); exactly 34 bytes, the
// rest of the field not significant.
struct FriendAddRequest {
  CVGAME_MESSAGE_HEAD(kFriendAddRequest, "GMC2A_FRIEND_ADD", true)
  static constexpr size_t kTargetBytes = 31;
  static constexpr size_t kMostNameBytes = kTargetBytes - 1;
  uint8_t mode = 0;
  uint8_t target[kTargetBytes] = {};
  static FriendAddRequest byId(int32_t id);
  // At most kMostNameBytes of the name; the caller checks its length.
  static FriendAddRequest byName(std::string_view name);
  int32_t targetId() const;
  std::string targetName() const;
};

// Delete a friend (exactly 6 bytes).
struct FriendDeleteRequest {
  CVGAME_MESSAGE_HEAD(kFriendDeleteRequest, "GMC2A_FRIEND_DELETE", true)
  int32_t id = 0;
};

// Answer a friend request: 1 accept, 0 refuse (exactly 7 bytes).
struct FriendRequestAnswer {
  CVGAME_MESSAGE_HEAD(kFriendRequestAnswer, "GMC2A_FRIEND_ADDREQUEST_ANSWER", true)
  uint32_t id = 0;
  uint8_t answer = 0;
};

// Summon a friend (exactly 6 bytes).
struct FriendSummonRequest {
  CVGAME_MESSAGE_HEAD(kFriendSummonRequest, "GMC2A_FRIEND_SUMMON", true)
  uint32_t id = 0;
};

// Teleport to a friend: the name in 31 bytes (zero-terminated when
// shorter), then a byte 1 (exactly 34 bytes).
struct FriendTeleportRequest {
  CVGAME_MESSAGE_HEAD(kFriendTeleportRequest, "GMC2A_FRIEND_TELEPORT", true)
  static constexpr size_t kNameBytes = 31;
  char name[kNameBytes] = {};
  uint8_t flag = 1;
  // At most kNameBytes of the name; the caller cuts it at a character.
  static FriendTeleportRequest to(std::string_view name);
  std::string nameText() const { return fieldText(name, sizeof name); }
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeFriend(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known);

}  // namespace cvgame::msg
