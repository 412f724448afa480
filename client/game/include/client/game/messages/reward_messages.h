#pragma once
// The reward and account notices: the user's reward record and its daily
// and weekly resets, the answer to a reward choice, the reset of the new
// rewards' marks, the day and week numbers of the daily reset, and the
// account values. Shared by the client and the game-server stand-in, like
// the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum RewardMessageId : uint16_t {
  kResetNewEncourage = 1259,
  kEncourageRecord = 1341,
  kResetEncourageDaily = 1342,
  kResetEncourageWeekly = 1343,
  kSelectEncourageRet = 1345,
  kNormalDailyBaseReset = 1362,
  kAccountPoints = 1413,
};

// The reward record's bytes (EncourageRecord::decodeMessage reads them).
struct EncourageRecordMessage {
  CVGAME_MESSAGE_HEAD(kEncourageRecord, "GMA2C_ENCOURAGE_RECORD", false)
  Bytes payload;
};

// The resets carry nothing after the id (more bytes are not read).
struct ResetEncourageDaily {
  CVGAME_MESSAGE_HEAD(kResetEncourageDaily, "GMA2C_RESET_ENCOURAGE_DAILY_RECORD", false)
};
struct ResetEncourageWeekly {
  CVGAME_MESSAGE_HEAD(kResetEncourageWeekly, "GMA2C_RESET_ENCOURAGE_WEEKLY_RECORD", false)
};

// The reward chosen and whether it was given (at least 4 bytes).
struct SelectEncourageRet {
  CVGAME_MESSAGE_HEAD(kSelectEncourageRet, "GMA2C_SELECT_ENCOURAGE_RET", false)
  static constexpr uint32_t kSize = 4;
  uint8_t index = 0;
  uint8_t success = 0;
};

// The first and last index of the new rewards' marks to clear (exactly 6).
struct ResetNewEncourage {
  CVGAME_MESSAGE_HEAD(kResetNewEncourage, "GMA2C_RESET_NEW_ENCOURAGE", true)
  static constexpr uint32_t kSize = 6;
  uint16_t first = 0;
  uint16_t last = 0;
};

// The server's day and week numbers and four bytes the client does not
// use (exactly 14).
struct NormalDailyBaseReset {
  CVGAME_MESSAGE_HEAD(kNormalDailyBaseReset, "GMA2C_NORMAL_DAILYBASE_RESET", true)
  static constexpr uint32_t kSize = 14;
  int32_t day = 0;
  int32_t week = 0;
  uint32_t unread = 0;
};

// The four account values (at least 18 bytes).
struct AccountPointsMessage {
  CVGAME_MESSAGE_HEAD(kAccountPoints, "GMA2C_ACCOUNT_POINTS", false)
  static constexpr uint32_t kSize = 18;
  uint32_t values[4] = {};
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeReward(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known);

}  // namespace cvgame::msg
