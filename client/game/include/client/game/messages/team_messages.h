#pragma once
// The team messages, both ways: the 36 that the servers send about teams,
// their members, invitations, summons, team lists and shared quests, and
// the 23 requests of the client's team manager. Each record keeps the
// bytes of its text fields as they came, so that a message encodes again
// to the bytes it was read from. A name at the end of a message runs to
// its field's size or the message's end, whichever comes first. Shared by
// the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum TeamMessageId : uint16_t {
  kTeamRequestCreate = 1055,
  kTeamRequestJoin = 1057,
  kTeamRequestLeave = 1059,
  kTeamRequestChangeCaptain = 1060,
  kTeamRequestKickMember = 1061,
  kTeamRequestInvite = 1062,
  kTeamRequestAcceptInvite = 1063,
  kTeamRequestAcceptInviteJoin = 1064,
  kTeamRequestRefuseInvite = 1065,
  kTeamRefuseInvite = 1066,
  kTeamRequestInviteRequest = 1067,
  kTeamRequestAcceptInviteRequest = 1068,
  kTeamRequestRefuseInviteRequest = 1069,
  kTeamAcceptInviteRequest = 1070,
  kTeamRefuseInviteRequest = 1071,
  kTeamInviteRequest = 1072,
  kTeamRequestSetName = 1073,
  kTeamRequestSetPassword = 1074,
  kTeamRequestShowName = 1075,
  kTeamRequestSetLootMode = 1076,
  kTeamRequestSetAssignMode = 1077,
  kTeamRequestSetAssignRare = 1078,
  kTeamRequestTeamInfo = 1079,
  kTeamInfoList = 1080,
  kTeamChangeCaptain = 1081,
  kTeamCreate = 1082,
  kTeamDismiss = 1083,
  kTeamAddMember = 1084,
  kTeamKickMember = 1085,
  kTeamSetName = 1086,
  kTeamSetPassword = 1087,
  kTeamShowName = 1088,
  kTeamSetLootMode = 1089,
  kTeamSetAssignMode = 1090,
  kTeamSetAssignRare = 1091,
  kTeamInvite = 1094,
  kTeamInvitePlayerOk = 1095,
  kTeamError = 1096,
  kTeamInfo = 1098,
  kTeamMembers = 1099,
  kTeamMemberPro = 1100,
  kTeamPlayerTeam = 1103,
  kTeamPlayerTeamDismiss = 1104,
  kTeamPlayerMemberCount = 1105,
  kTeamPlayerCaptain = 1106,
  kTeamRequestCallMember = 1109,
  kTeamMemberInCallState = 1110,
  kTeamMemberInBattle = 1111,
  kTeamMemberCallRequest = 1112,
  kTeamRequestMemberInCallState = 1113,
  kTeamRequestAcceptCall = 1114,
  kTeamRequestRefuseCall = 1116,
  kTeamMemberRefuseCall = 1117,
  kTeamMapImpl = 1173,
  kTeamShareQuest = 1279,
  kTeamShareQuestInfo = 1281,
  kTeamPlayerLeaveTeam = 1301,
  kTeamMemberPros = 1361,
  kTeamResetAllMapImpl = 1380,
};

// Field sizes of the team messages.
inline constexpr uint32_t kTeamNameField = 40;
inline constexpr uint32_t kTeamPasswordField = 13;
inline constexpr uint32_t kTeamPlayerNameField = 31;
inline constexpr uint32_t kTeamInfoListEntrySize = 81;
inline constexpr uint32_t kTeamMapImplBytes = 160;
inline constexpr uint32_t kTeamHeadIconBytes = 72;

// The text of a name that ends the message: up to the first zero, at most
// the 30 characters of a player name field.
std::string tailName(const Bytes& tail);

// ---- server to client ----

// A name alone: 1066, 1070, 1071.
#define CVGAME_TEAM_NAME_MESSAGE(Type, id, name) \
  struct Type {                                  \
    CVGAME_MESSAGE_HEAD(id, name, false)         \
    Bytes name_;                                 \
  };
CVGAME_TEAM_NAME_MESSAGE(TeamRefuseInvite, kTeamRefuseInvite, "GMT2C_REFUSE_INVITE")
CVGAME_TEAM_NAME_MESSAGE(TeamAcceptInviteRequest, kTeamAcceptInviteRequest,
                         "GMT2C_ACCEPT_INVITE_REQUEST")
CVGAME_TEAM_NAME_MESSAGE(TeamRefuseInviteRequest, kTeamRefuseInviteRequest,
                         "GMT2C_REFUSE_INVITE_REQUEST")
#undef CVGAME_TEAM_NAME_MESSAGE

// Two names: a field of 31 bytes, then the rest (1072, 1095).
#define CVGAME_TEAM_TWO_NAMES_MESSAGE(Type, id, name) \
  struct Type {                                       \
    CVGAME_MESSAGE_HEAD(id, name, false)              \
    char first[kTeamPlayerNameField] = {};            \
    Bytes second;                                     \
  };
CVGAME_TEAM_TWO_NAMES_MESSAGE(TeamInviteRequest, kTeamInviteRequest, "GMT2C_INVITE_REQUEST")
CVGAME_TEAM_TWO_NAMES_MESSAGE(TeamInvitePlayerOk, kTeamInvitePlayerOk, "GMT2C_INVITE_PLAYER_OK")
#undef CVGAME_TEAM_TWO_NAMES_MESSAGE

// The team list: a signed count, then entries of 81 bytes. Only the
// entries that lie wholly inside the message are read, and never more
// than the count says.
struct TeamInfoList {
  CVGAME_MESSAGE_HEAD(kTeamInfoList, "GMT2C_TEAMINFOLIST", false)
  int32_t count = 0;
  Bytes entries;
};

// A team id and a slot (1081, 1085).
#define CVGAME_TEAM_SLOT_MESSAGE(Type, id, name) \
  struct Type {                                  \
    CVGAME_MESSAGE_HEAD(id, name, false)         \
    Mpid tid;                                    \
    uint8_t slot = 0;                            \
  };
CVGAME_TEAM_SLOT_MESSAGE(TeamChangeCaptain, kTeamChangeCaptain, "GMT2A_CHANGE_CAPTAIN")
CVGAME_TEAM_SLOT_MESSAGE(TeamKickMember, kTeamKickMember, "GMT2A_TEAM_KICK_MEMBER")
#undef CVGAME_TEAM_SLOT_MESSAGE

// A team made: 87 bytes.
struct TeamCreate {
  CVGAME_MESSAGE_HEAD(kTeamCreate, "GMT2A_TEAM_CREATE", false)
  char name[kTeamNameField] = {};
  char password[kTeamPasswordField] = {};
  uint32_t lootMode = 0;
  uint32_t assignRare = 0;
  uint32_t assignMode = 0;
  uint8_t unread[4] = {};
  Mpid tid;
  Mpid creator;
};

// A team id alone (1083, 1380).
struct TeamDismiss {
  CVGAME_MESSAGE_HEAD(kTeamDismiss, "GMT2A_TEAM_DISMISS", false)
  Mpid tid;
};
struct TeamResetAllMapImpl {
  CVGAME_MESSAGE_HEAD(kTeamResetAllMapImpl, "GMT2C_RESETALLMAPIMPL", true)
  Mpid tid;
};

// One member record in its transfer form, after its length.
struct TeamAddMember {
  CVGAME_MESSAGE_HEAD(kTeamAddMember, "GMT2A_TEAM_ADD_MEMBER", false)
  uint16_t recordLength = 0;
  Bytes record;
};

struct TeamSetName {
  CVGAME_MESSAGE_HEAD(kTeamSetName, "GMT2A_SET_TEAM_NAME", false)
  Mpid tid;
  char name[kTeamNameField] = {};
  uint32_t dbid = 0;
};

struct TeamSetPassword {
  CVGAME_MESSAGE_HEAD(kTeamSetPassword, "GMT2A_SET_TEAM_PASSWORD", false)
  Mpid tid;
  char password[kTeamPasswordField] = {};
  uint32_t dbid = 0;
};

// A team id, one byte and the database id of the character whose title
// to refresh (1088, 1105, 1106).
#define CVGAME_TEAM_BYTE_DBID_MESSAGE(Type, id, name) \
  struct Type {                                       \
    CVGAME_MESSAGE_HEAD(id, name, false)              \
    Mpid tid;                                         \
    uint8_t value = 0;                                \
    uint32_t dbid = 0;                                \
  };
CVGAME_TEAM_BYTE_DBID_MESSAGE(TeamShowName, kTeamShowName, "GMT2A_SHOW_TEAM_NAME")
CVGAME_TEAM_BYTE_DBID_MESSAGE(TeamPlayerMemberCount, kTeamPlayerMemberCount,
                              "GMA2C_PLAYER_TEAM_MEMBERCOUNT")
CVGAME_TEAM_BYTE_DBID_MESSAGE(TeamPlayerCaptain, kTeamPlayerCaptain, "GMA2C_PLAYER_TEAM_CAPTAIN")
#undef CVGAME_TEAM_BYTE_DBID_MESSAGE

// A team id and a 32-bit setting (1089, 1090, 1091).
#define CVGAME_TEAM_SETTING_MESSAGE(Type, id, name) \
  struct Type {                                     \
    CVGAME_MESSAGE_HEAD(id, name, false)            \
    Mpid tid;                                       \
    uint32_t value = 0;                             \
  };
CVGAME_TEAM_SETTING_MESSAGE(TeamSetLootMode, kTeamSetLootMode, "GMT2A_SET_LOOTMODE")
CVGAME_TEAM_SETTING_MESSAGE(TeamSetAssignMode, kTeamSetAssignMode, "GMT2A_SET_ASSIGNMODE")
CVGAME_TEAM_SETTING_MESSAGE(TeamSetAssignRare, kTeamSetAssignRare, "GMT2A_SET_ASSIGNRARE")
#undef CVGAME_TEAM_SETTING_MESSAGE

// An invitation: the team id and the inviter's name.
struct TeamInvite {
  CVGAME_MESSAGE_HEAD(kTeamInvite, "GMT2C_INVITE", false)
  Mpid tid;
  Bytes name_;
};

// A team error: the code, 4 unread bytes and a player name. The name
// belongs to codes 2 to 4, which need the bytes before it; the other codes
// may end after the code.
struct TeamError {
  CVGAME_MESSAGE_HEAD(kTeamError, "GMA2C_TEAM_ERROR", false)
  uint32_t code = 0;
  bool hasName = false;
  uint8_t unread[4] = {};
  Bytes name_;

  static bool namesPlayer(uint32_t code) { return code >= 2 && code <= 4; }
};

// A team's full state but its members: 149 bytes.
struct TeamInfo {
  CVGAME_MESSAGE_HEAD(kTeamInfo, "GMT2A_TEAM_INFO", false)
  Mpid tid;
  char name[kTeamNameField] = {};
  char password[kTeamPasswordField] = {};
  uint8_t captain = 0;
  uint8_t nameShow = 0;
  uint32_t lootMode = 0;
  uint32_t assignMode = 0;
  uint32_t assignRare = 0;
  uint8_t headIcons[kTeamHeadIconBytes] = {};
};

// A team's members: the count (0 to 5, checked by the handler) and the
// member records one after another in the rest.
struct TeamMembers {
  CVGAME_MESSAGE_HEAD(kTeamMembers, "GMT2A_TEAM_MEMBER", false)
  Mpid tid;
  uint8_t count = 0;
  Bytes records;
};

// One member property: its type, the slot and a value of n bytes.
struct TeamMemberPro {
  CVGAME_MESSAGE_HEAD(kTeamMemberPro, "GM_UPDATE_TEAMMEMBER_PRO", false)
  Mpid tid;
  uint8_t type = 0;
  uint8_t slot = 0;
  Bytes value;  // its length is the u32 before it
};

// Member properties of one slot: entries (type, n, n bytes) in the rest.
struct TeamMemberPros {
  CVGAME_MESSAGE_HEAD(kTeamMemberPros, "GMT2X_UPDATE_TEAMMEMBER_PROS", false)
  Mpid tid;
  uint8_t slot = 0;
  uint8_t count = 0;
  Bytes entries;
};

// A character's team: its database id, the team id and its slot.
struct TeamPlayerTeam {
  CVGAME_MESSAGE_HEAD(kTeamPlayerTeam, "GMT2A_PLAYER_TEAM", false)
  uint32_t dbid = 0;
  Mpid tid;
  uint8_t slot = 0;
};

struct TeamPlayerTeamDismiss {
  CVGAME_MESSAGE_HEAD(kTeamPlayerTeamDismiss, "GMA2C_PLAYER_TEAM_DISMISS", false)
  Mpid character;
  Mpid tid;
};

struct TeamPlayerLeaveTeam {
  CVGAME_MESSAGE_HEAD(kTeamPlayerLeaveTeam, "GMA2C_PLAYER_LEAVE_TEAM", false)
  Mpid character;
  Mpid tid;
  uint8_t slot = 0;
};

// A slot alone: the summons (1110, 1111, 1112, 1117).
#define CVGAME_TEAM_CALL_MESSAGE(Type, id, name) \
  struct Type {                                  \
    CVGAME_MESSAGE_HEAD(id, name, false)         \
    uint8_t slot = 0;                            \
  };
CVGAME_TEAM_CALL_MESSAGE(TeamMemberInCallState, kTeamMemberInCallState,
                         "GMT2C_MEMBER_IN_CALL_STATE")
CVGAME_TEAM_CALL_MESSAGE(TeamMemberInBattle, kTeamMemberInBattle, "GMT2C_MEMBER_IN_BATTLE")
CVGAME_TEAM_CALL_MESSAGE(TeamMemberCallRequest, kTeamMemberCallRequest, "GMT2C_MEMBER_CALL_REQUEST")
CVGAME_TEAM_CALL_MESSAGE(TeamMemberRefuseCall, kTeamMemberRefuseCall, "GMT2C_MEMBER_REFUSE_CALL")
#undef CVGAME_TEAM_CALL_MESSAGE

struct TeamMapImpl {
  CVGAME_MESSAGE_HEAD(kTeamMapImpl, "GMT2A_MAPIMPL", false)
  Mpid tid;
  uint8_t entries[kTeamMapImplBytes] = {};
};

struct TeamShareQuest {
  CVGAME_MESSAGE_HEAD(kTeamShareQuest, "GMT2C_SHARE_QUEST", true)
  uint32_t first = 0;
  uint16_t second = 0;
};

struct TeamShareQuestInfo {
  CVGAME_MESSAGE_HEAD(kTeamShareQuestInfo, "GMT2C_SHARE_QUEST_INFO", true)
  uint32_t first = 0;
  uint16_t second = 0;
  uint8_t third = 0;
};

// ---- client to server ----

// The head of most requests: the local player's database id, 8 zeros.
struct TeamRequestHead {
  uint32_t dbid = 0;
  uint8_t zero[8] = {};
};

struct TeamRequestCreate {
  CVGAME_MESSAGE_HEAD(kTeamRequestCreate, "GMC2T_TEAM_CREATE", true)
  char name[kTeamNameField] = {};
  char password[kTeamPasswordField] = {};
  uint32_t lootMode = 0;
  uint32_t assignRare = 0;
  uint32_t assignMode = 0;
  uint8_t zero[4] = {};
};

struct TeamRequestJoin {
  CVGAME_MESSAGE_HEAD(kTeamRequestJoin, "GMC2T_TEAM_JOIN", true)
  Mpid tid;
  char password[kTeamPasswordField] = {};
};

// The head, a team id and a byte (1059, 1060, 1061, 1075).
#define CVGAME_TEAM_TID_BYTE_REQUEST(Type, id, name) \
  struct Type {                                      \
    CVGAME_MESSAGE_HEAD(id, name, true)              \
    TeamRequestHead head;                            \
    Mpid tid;                                        \
    uint8_t value = 0;                               \
  };
CVGAME_TEAM_TID_BYTE_REQUEST(TeamRequestLeave, kTeamRequestLeave, "GMC2T_TEAM_LEAVE")
CVGAME_TEAM_TID_BYTE_REQUEST(TeamRequestChangeCaptain, kTeamRequestChangeCaptain,
                             "GMC2T_CHANGE_CAPTAIN")
CVGAME_TEAM_TID_BYTE_REQUEST(TeamRequestKickMember, kTeamRequestKickMember, "GMC2T_KICK_MEMBER")
CVGAME_TEAM_TID_BYTE_REQUEST(TeamRequestShowName, kTeamRequestShowName, "GMC2T_SHOW_TEAM_NAME")
#undef CVGAME_TEAM_TID_BYTE_REQUEST

// The head, a team id and a player name (1062, 1067).
#define CVGAME_TEAM_TID_NAME_REQUEST(Type, id, name) \
  struct Type {                                      \
    CVGAME_MESSAGE_HEAD(id, name, true)              \
    TeamRequestHead head;                            \
    Mpid tid;                                        \
    char name_[kTeamPlayerNameField] = {};           \
  };
CVGAME_TEAM_TID_NAME_REQUEST(TeamRequestInvite, kTeamRequestInvite, "GMC2T_INVITE")
CVGAME_TEAM_TID_NAME_REQUEST(TeamRequestInviteRequest, kTeamRequestInviteRequest,
                             "GMC2T_INVITE_REQUEST")
#undef CVGAME_TEAM_TID_NAME_REQUEST

// The head and two player names (1063, 1065, 1068, 1069).
#define CVGAME_TEAM_TWO_NAMES_REQUEST(Type, id, name) \
  struct Type {                                       \
    CVGAME_MESSAGE_HEAD(id, name, true)               \
    TeamRequestHead head;                             \
    char first[kTeamPlayerNameField] = {};            \
    char second[kTeamPlayerNameField] = {};           \
  };
CVGAME_TEAM_TWO_NAMES_REQUEST(TeamRequestAcceptInvite, kTeamRequestAcceptInvite,
                              "GMC2T_ACCEPT_INVITE")
CVGAME_TEAM_TWO_NAMES_REQUEST(TeamRequestRefuseInvite, kTeamRequestRefuseInvite,
                              "GMC2T_REFUSE_INVITE")
CVGAME_TEAM_TWO_NAMES_REQUEST(TeamRequestAcceptInviteRequest, kTeamRequestAcceptInviteRequest,
                              "GMC2T_ACCEPT_INVITE_REQUEST")
CVGAME_TEAM_TWO_NAMES_REQUEST(TeamRequestRefuseInviteRequest, kTeamRequestRefuseInviteRequest,
                              "GMC2T_REFUSE_INVITE_REQUEST")
#undef CVGAME_TEAM_TWO_NAMES_REQUEST

struct TeamRequestAcceptInviteJoin {
  CVGAME_MESSAGE_HEAD(kTeamRequestAcceptInviteJoin, "GMC2T_ACCEPT_INVITE_JOIN", true)
  TeamRequestHead head;
  Mpid tid;
};

struct TeamRequestSetName {
  CVGAME_MESSAGE_HEAD(kTeamRequestSetName, "GMC2T_SET_TEAM_NAME", true)
  TeamRequestHead head;
  Mpid tid;
  char name[kTeamNameField] = {};
};

struct TeamRequestSetPassword {
  CVGAME_MESSAGE_HEAD(kTeamRequestSetPassword, "GMC2T_SET_TEAM_PASSWORD", true)
  TeamRequestHead head;
  Mpid tid;
  char password[kTeamPasswordField] = {};
};

// The head, a team id and a 32-bit setting (1076, 1077, 1078).
#define CVGAME_TEAM_SETTING_REQUEST(Type, id, name) \
  struct Type {                                     \
    CVGAME_MESSAGE_HEAD(id, name, true)             \
    TeamRequestHead head;                           \
    Mpid tid;                                       \
    uint32_t value = 0;                             \
  };
CVGAME_TEAM_SETTING_REQUEST(TeamRequestSetLootMode, kTeamRequestSetLootMode, "GMC2T_SET_LOOTMODE")
CVGAME_TEAM_SETTING_REQUEST(TeamRequestSetAssignMode, kTeamRequestSetAssignMode,
                            "GMC2T_SET_ASSIGNMODE")
CVGAME_TEAM_SETTING_REQUEST(TeamRequestSetAssignRare, kTeamRequestSetAssignRare,
                            "GMC2T_SET_ASSIGNRARE")
#undef CVGAME_TEAM_SETTING_REQUEST

struct TeamRequestTeamInfo {
  CVGAME_MESSAGE_HEAD(kTeamRequestTeamInfo, "GMC2T_TEAMINFO_REQUEST", true)
  TeamRequestHead head;
  uint32_t first = 0;
  uint32_t second = 0;
};

// The head and a slot: the summons (1109, 1113, 1114, 1116).
#define CVGAME_TEAM_CALL_REQUEST(Type, id, name) \
  struct Type {                                  \
    CVGAME_MESSAGE_HEAD(id, name, true)          \
    TeamRequestHead head;                        \
    uint8_t slot = 0;                            \
  };
CVGAME_TEAM_CALL_REQUEST(TeamRequestCallMember, kTeamRequestCallMember, "GMC2T_CALL_MEMBER")
CVGAME_TEAM_CALL_REQUEST(TeamRequestMemberInCallState, kTeamRequestMemberInCallState,
                         "GMC2T_MEMBER_IN_CALL_STATE")
CVGAME_TEAM_CALL_REQUEST(TeamRequestAcceptCall, kTeamRequestAcceptCall, "GMC2T_ACCEPT_CALL")
CVGAME_TEAM_CALL_REQUEST(TeamRequestRefuseCall, kTeamRequestRefuseCall, "GMC2T_REFUSE_CALL")
#undef CVGAME_TEAM_CALL_REQUEST

// Decodes the team message or request of the id and encodes it again;
// known tells whether the id is one of them.
bool reencodeTeam(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
