#pragma once
// The guild's messages: the guild record (434), an invitation (442), a
// member added (447), kicked (451) or gone (455), a member's rank (459),
// the dismissal (460), the announcement (464), a member's state (468), an
// error (476), a rank name (486), a player seen joining (639) or leaving
// (640) a guild, a request's result (685) and a member's new name (829);
// and the requests to create a guild (435), invite (439), answer an
// invitation (443), kick (448), leave (452), set a rank (456), the
// announcement (461) and a rank name (483). Texts without a field end at
// their first zero byte or at the message's end. Shared by the client and
// the game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_records.h"

namespace cvgame::msg {

enum GuildMessageId : uint16_t {
  kGuildData = 434,
  kGuildCreateRequest = 435,
  kGuildInviteRequest = 439,
  kGuildInvite = 442,
  kGuildInviteAnswer = 443,
  kGuildAddMember = 447,
  kGuildKickRequest = 448,
  kGuildKick = 451,
  kGuildLeaveRequest = 452,
  kGuildLeave = 455,
  kGuildRankRequest = 456,
  kGuildRank = 459,
  kGuildDismiss = 460,
  kGuildAnnounceRequest = 461,
  kGuildAnnounce = 464,
  kGuildMemberState = 468,
  kGuildError = 476,
  kGuildRankNameRequest = 483,
  kGuildRankName = 486,
  kGuildJoin = 639,
  kGuildExit = 640,
  kGuildBack = 685,
  kGuildMemberName = 829,
};

inline constexpr uint32_t kGuildDataBytes = sizeof(zephrin::GuildData);
inline constexpr uint32_t kGuildMemberBytes = sizeof(zephrin::GuildMemberData);

// A text from the reader's position to its first zero byte, or to the
// message's end without one; `terminated` tells which, so that it goes
// back as it came.
struct TrailingText {
  std::string text;
  bool terminated = false;
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
};

// The guild: 8 bytes not read, the record, the reason (1 created by the
// player, 2 joined, else an update). At least 1823 bytes.
struct GuildDataMessage {
  CVGAME_MESSAGE_HEAD(kGuildData, "GMA2C_GUILD_DATA", false)
  enum Reason : uint8_t { kCreated = 1, kJoined = 2 };
  uint8_t unread[8] = {};
  zephrin::GuildData guild{};
  uint8_t reason = 0;
};

// An invitation: the inviter, the guild's id and 31-byte name, then the
// inviter's name (at least 45 bytes).
struct GuildInvite {
  CVGAME_MESSAGE_HEAD(kGuildInvite, "GMA2C_GUILD_INVITE", false)
  static constexpr size_t kNameBytes = 31;
  Mpid inviter;
  uint32_t guildId = 0;
  char guildName[kNameBytes] = {};
  TrailingText inviterName;
  std::string guildNameText() const { return fieldText(guildName, sizeof guildName); }
};

// A member added, and the reason (1 a new member, 2 shown at once, else
// kept for the next rebuild). At least 49 bytes.
struct GuildAddMember {
  CVGAME_MESSAGE_HEAD(kGuildAddMember, "GMA2C_GUILD_ADDMEMBER", false)
  zephrin::GuildMemberData member{};
  uint8_t reason = 0;
};

// Who kicked whom (at least 10 bytes).
struct GuildKick {
  CVGAME_MESSAGE_HEAD(kGuildKick, "GMA2C_GUILD_KICK", false)
  uint32_t kicker = 0;
  uint32_t kicked = 0;
};

// A member gone (at least 6 bytes).
struct GuildLeave {
  CVGAME_MESSAGE_HEAD(kGuildLeave, "GMA2C_GUILD_LEAVE", false)
  uint32_t member = 0;
};

// A member's new rank (at least 7 bytes).
struct GuildRank {
  CVGAME_MESSAGE_HEAD(kGuildRank, "GMA2C_GUILD_RANK", false)
  uint32_t member = 0;
  uint8_t rank = 0;
};

// The dismissal: flag 0 cancelled; otherwise a value below 0 dismissed, 0
// requested, above 0 the seconds it still waits (at least 7 bytes).
struct GuildDismiss {
  CVGAME_MESSAGE_HEAD(kGuildDismiss, "GMA2C_GUILD_DISMISS", false)
  int32_t value = 0;
  uint8_t flag = 0;
};

// The new announcement after a u16 not read (at least 4 bytes).
struct GuildAnnounce {
  CVGAME_MESSAGE_HEAD(kGuildAnnounce, "GMA2C_GUILD_ANNOUNCE", false)
  uint16_t unread = 0;
  TrailingText text;
};

// A member's field by kind: 0 map and 2 level (u16), 1 online and 3 rank
// (u8); any other kind carries a byte. At least 11 bytes, 12 for kinds 0
// and 2.
struct GuildMemberState {
  CVGAME_MESSAGE_HEAD(kGuildMemberState, "GMA2C_GUILD_MEMBERSTATE", false)
  enum Kind : uint32_t { kMap = 0, kOnline = 1, kLevel = 2, kRank = 3 };
  static bool wideValue(uint32_t kind) { return kind == kMap || kind == kLevel; }
  uint32_t kind = 0;
  uint32_t member = 0;
  uint16_t value = 0;
};

// An error code (at least 3 bytes).
struct GuildError {
  CVGAME_MESSAGE_HEAD(kGuildError, "GMA2C_GUILD_ERROR", false)
  uint8_t code = 0;
};

// A rank's new name: the rank, a u16 length n and n bytes without a
// terminator (at least 5 + n bytes).
struct GuildRankName {
  CVGAME_MESSAGE_HEAD(kGuildRankName, "GMA2C_GUILD_RANKNAME", false)
  uint8_t rank = 0;
  std::string name;
};

// A player seen with a guild: the player, a byte not read and the guild's
// name (at least 11 bytes).
struct GuildJoin {
  CVGAME_MESSAGE_HEAD(kGuildJoin, "GMA2C_GUILD_JOIN", false)
  Mpid player;
  uint8_t unread = 0;
  TrailingText guildName;
};

// A player seen leaving a guild (at least 10 bytes).
struct GuildExit {
  CVGAME_MESSAGE_HEAD(kGuildExit, "GMA2C_GUILD_EXIT", false)
  Mpid player;
};

// A guild request's result: 4 bytes not read, the code, the target's kind
// and the target: its database id for kind 0 (at least 12 bytes), its
// name for any other kind (at least 8).
struct GuildBack {
  CVGAME_MESSAGE_HEAD(kGuildBack, "GMA2C_GUILD_BACK", false)
  uint8_t unread[4] = {};
  uint8_t code = 0;
  uint8_t targetKind = 0;
  uint32_t targetId = 0;
  TrailingText targetName;
  bool byId() const { return targetKind == 0; }
};

// A member's new name (at least 6 bytes).
struct GuildMemberName {
  CVGAME_MESSAGE_HEAD(kGuildMemberName, "GMA2C_GUILD_MEMBERNAME", false)
  uint32_t member = 0;
  TrailingText name;
};

// ---- requests ----

// Create a guild: the name in 31 bytes, zero-filled (exactly 33 bytes).
struct GuildCreateRequest {
  CVGAME_MESSAGE_HEAD(kGuildCreateRequest, "GMC2A_GUILD_CREATE", true)
  static constexpr size_t kNameBytes = 31;
  char name[kNameBytes] = {};
  // At most kNameBytes - 1 of the name; the caller checks its length.
  static GuildCreateRequest named(std::string_view name);
  std::string nameText() const { return fieldText(name, sizeof name); }
};

// Invite a player by name (u8 n + 1, the n bytes of the name and a zero:
// n + 4 bytes) or by database id (u8 0, u32 id: 7 bytes).
struct GuildInviteRequest {
  CVGAME_MESSAGE_HEAD(kGuildInviteRequest, "GMC2A_GUILD_INVITE", true)
  static constexpr size_t kMostNameBytes = 254;
  Bytes nameField;  // the name and its zero as sent; empty: by id
  uint32_t id = 0;
  bool byIdForm() const { return nameField.empty(); }
  std::string nameText() const;
  static GuildInviteRequest byId(uint32_t id);
  // At most kMostNameBytes of the name; the caller checks its length.
  static GuildInviteRequest byName(std::string_view name);
};

// Answer an invitation: the inviter, the guild and 1 accept or 0 decline
// (exactly 15 bytes).
struct GuildInviteAnswer {
  CVGAME_MESSAGE_HEAD(kGuildInviteAnswer, "GMC2A_GUILD_INVITE_ANSWER", true)
  Mpid inviter;
  uint32_t guildId = 0;
  uint8_t accept = 0;
};

// Kick a member (exactly 6 bytes).
struct GuildKickRequest {
  CVGAME_MESSAGE_HEAD(kGuildKickRequest, "GMC2A_GUILD_KICK", true)
  uint32_t member = 0;
};

// Leave the guild (kind 1) or the guild NPC's other options (exactly 3
// bytes).
struct GuildLeaveRequest {
  CVGAME_MESSAGE_HEAD(kGuildLeaveRequest, "GMC2A_GUILD_LEAVE", true)
  uint8_t kind = 1;
};

// Set a member's rank (exactly 7 bytes).
struct GuildRankRequest {
  CVGAME_MESSAGE_HEAD(kGuildRankRequest, "GMC2A_GUILD_RANK", true)
  uint32_t member = 0;
  uint8_t rank = 0;
};

// Set the announcement: u16 length n, n bytes (exactly n + 4 bytes).
struct GuildAnnounceRequest {
  CVGAME_MESSAGE_HEAD(kGuildAnnounceRequest, "GMC2A_GUILD_ANNOUNCE", true)
  std::string text;
};

// Set a rank's name: the rank, u16 length n, n bytes (exactly n + 5).
struct GuildRankNameRequest {
  CVGAME_MESSAGE_HEAD(kGuildRankNameRequest, "GMC2A_GUILD_RANKNAME", true)
  uint8_t rank = 0;
  std::string name;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeGuild(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
