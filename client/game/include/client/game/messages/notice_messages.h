#pragma once
// The game object's small state notices (a failed gain, the new-mail sign,
// the text-message settings, the instanced maps' resets and saved records,
// the home point, an NPC's activity tools, a summons) and the requests that
// answer them (keeping an instance record, a text message, the summons'
// answer). Shared by the client and the game-server stand-in, like the
// login road's (login_messages.h).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum NoticeMessageId : uint16_t {
  kFailedGain = 399,
  kNewMailSign = 699,
  kSmsSetupNotice = 777,
  kSendSmsRequest = 792,
  kVipSummonRequest = 819,
  kVipSummonAnswer = 820,
  kSetHome = 1176,
  kActivityTools = 1190,
  kResetAllMapImpls = 1236,
  kResetMapImpl = 1309,
  kEnterImplHaveRecord = 1310,
  kKeepImplRecord = 1311,
  kImplRecordSaved = 1312,
};

// ---- server to client ----

// A gain failed (nothing after the id is read).
struct FailedGain {
  CVGAME_MESSAGE_HEAD(kFailedGain, "GMA2C_PLAYER_FAILDGAIN", false)
};

// The new mails: two bytes not read, the number of new mails and the
// mailbox-full flag (at least 9 bytes).
struct NewMailSign {
  static constexpr uint32_t kLeast = 9;
  CVGAME_MESSAGE_HEAD(kNewMailSign, "GMA2C_MAIL_NEWMAILSIGN", false)
  uint16_t unread = 0;
  int32_t count = 0;
  uint8_t full = 0;
};

// The user's text-message settings record (exactly 1266 bytes).
struct SmsSetupNotice {
  static constexpr uint32_t kRecordBytes = 1264;
  static constexpr uint32_t kLength = 2 + kRecordBytes;
  CVGAME_MESSAGE_HEAD(kSmsSetupNotice, "GMA2C_PLAYER_SMS_SETUP", true)
  uint8_t record[kRecordBytes] = {};
};

// Every instanced map was reset (nothing after the id is read).
struct ResetAllMapImpls {
  CVGAME_MESSAGE_HEAD(kResetAllMapImpls, "GMA2C_RESET_ALL_MAPIMPLS_SUCCEED", false)
};

// One instanced map was reset (exactly 4 bytes).
struct ResetMapImpl {
  static constexpr uint32_t kLength = 4;
  CVGAME_MESSAGE_HEAD(kResetMapImpl, "GMM2C_RESET_MAPIMPL", true)
  uint16_t mapId = 0;
};

// Entering a map with a saved instance record: the value the question
// box is given (exactly 6 bytes).
struct EnterImplHaveRecord {
  static constexpr uint32_t kLength = 6;
  CVGAME_MESSAGE_HEAD(kEnterImplHaveRecord, "GMA2C_PLAYER_ENTER_IMPL_HAVERECORD", true)
  uint32_t value = 0;
};

// The instance record of a map was saved (exactly 4 bytes).
struct ImplRecordSaved {
  static constexpr uint32_t kLength = 4;
  CVGAME_MESSAGE_HEAD(kImplRecordSaved, "GMA2C_PLAYER_IMPLRECORD_SAVED", true)
  uint16_t mapId = 0;
};

// The home point bound to an inventory item: the slot, the map, two bytes
// not read and the position (at least 19 bytes).
struct SetHome {
  static constexpr uint32_t kLeast = 19;
  CVGAME_MESSAGE_HEAD(kSetHome, "GMA2C_SET_HOME", false)
  uint8_t slot = 0;
  uint16_t mapId = 0;
  uint16_t unread = 0;
  float position[3] = {};
};

// An NPC's activity tools, one bit each (at least 14 bytes).
struct ActivityTools {
  static constexpr uint32_t kLeast = 14;
  CVGAME_MESSAGE_HEAD(kActivityTools, "GMA2C_ACTIVITY_TOOLS", false)
  Mpid npc;
  uint32_t value = 0;
};

// The fields of a summons that its answer carries back.
struct SummonFields {
  uint32_t first = 0;
  char place[21] = {};
  uint32_t words[2] = {};
  float position[3] = {};
  uint32_t more[2] = {};
  char tail[16] = {};
  uint32_t last = 0;
};

// A privileged friend summons the user (exactly 106 bytes).
struct VipSummonRequest {
  static constexpr uint32_t kLength = 106;
  CVGAME_MESSAGE_HEAD(kVipSummonRequest, "GMC2A_VIP_SUMMON_REQUEST", true)
  uint32_t first = 0;
  char summoner[31] = {};
  char place[21] = {};
  uint32_t words[2] = {};
  float position[3] = {};
  uint32_t more[2] = {};
  char tail[16] = {};
  uint32_t last = 0;
  std::string summonerName() const { return fieldText(summoner, sizeof summoner); }
  SummonFields fields() const;
};

// ---- client to server ----

// Keep (1) or drop (0) the instance record (exactly 3 bytes).
struct KeepImplRecord {
  CVGAME_MESSAGE_HEAD(kKeepImplRecord, "GMC2A_KEEP_IMPLRECORD", true)
  uint8_t keep = 0;
};

// A text message: the recipient, the text's byte count and its bytes, the
// last of them 0 (exactly 7 + count bytes).
struct SendSms {
  static constexpr uint32_t kMostText = 140;
  CVGAME_MESSAGE_HEAD(kSendSmsRequest, "GMC2A_SEND_SMS", true)
  uint32_t recipient = 0;
  Bytes text;  // at most kMostText bytes, the NUL included
  // The request for a text: below 140 characters whole with its NUL, else
  // cut to 139 characters and the NUL.
  static SendSms of(uint32_t recipient, const std::string& text);
};

// The answer to a summons: 0 accepts, 1 refuses, then the summons'
// fields (exactly 76 bytes).
struct VipSummonAnswer {
  static constexpr uint32_t kLength = 76;
  CVGAME_MESSAGE_HEAD(kVipSummonAnswer, "GMC2A_VIP_SUMMON_ANSWER", true)
  uint8_t answer = 0;
  SummonFields fields;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeNotice(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known);

}  // namespace cvgame::msg
