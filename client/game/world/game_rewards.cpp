// The reward and account notices: the user's reward record filled and
// reset, the answer to a reward choice, the new rewards' marks, the daily
// base's day and week resets and the account values; the script module
// "Encourage" learns of each change. Without a user they do nothing.
#include <lua.h>

#include <cstdint>

#include "client/characters/client_char_user.h"
#include "client/game/messages/reward_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

namespace {

constexpr const char* kDataChange = "Encourage.onEncourageDataChange";

// The script function with the number arguments given; a missing one is
// skipped, a script error logged under the label and the handler goes on.
void tellScripts(const char* label, const char* dotted, std::initializer_list<double> numbers) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushScriptFunction(L, dotted)) return;
    for (double number : numbers) lua_pushnumber(L, number);
    callPushed(L, static_cast<int>(numbers.size()));
  });
}

// A message shorter than the handler reads is refused: -1 with its line.
bool refusedShort(const char* label, uint32_t length, uint32_t least) {
  if (length >= least) return false;
  orvix::kernel::LogError("%s bad length %d\r\n", label, static_cast<int>(length));
  return true;
}

}  // namespace

int CGame::onA2CEncourageRecord(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  constexpr const char* kLabel = "[CGame::onA2CEncourageRecord]";
  if (m_pUser == nullptr) return 0;
  cvgame::msg::EncourageRecordMessage record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  m_pUser->_encourageRecord.decodeMessage(record.payload.data(),
                                          static_cast<uint32_t>(record.payload.size()));
  tellScripts(kLabel, kDataChange, {-1});
  return 0;
}

int CGame::onA2CResetEncourageDailyRecord(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  if (m_pUser == nullptr) return 0;
  m_pUser->_encourageRecord.resetDaily();
  tellScripts("[CGame::onA2CResetEncourageDailyRecord]", kDataChange, {-1});
  return 0;
}

int CGame::onA2CResetEncourageWeeklyRecord(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  if (m_pUser == nullptr) return 0;
  m_pUser->_encourageRecord.resetWeekly();
  tellScripts("[CGame::onA2CResetEncourageWeeklyRecord]", kDataChange, {-1});
  return 0;
}

int CGame::onA2CSelectEncourageRet(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  constexpr const char* kLabel = "[CGame::onA2CSelectEncourageRet]";
  if (m_pUser == nullptr) return 0;
  cvgame::msg::SelectEncourageRet answer;
  if (refusedShort(kLabel, length, cvgame::msg::SelectEncourageRet::kSize) ||
      cvgame::msg::decode(message, length, answer) < 0)
    return -1;
  if (answer.success != 0)
    m_pUser->_encourageRecord.flags.addFlag(answer.index);
  else
    notices().hint("GIVE_ENCOURAGE_FAILED");
  tellScripts(kLabel, "Encourage.onSelectEncourage", {static_cast<double>(answer.index)});
  return 0;
}

int CGame::onA2CRestNewEncourage(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  if (m_pUser == nullptr) return 0;
  cvgame::msg::ResetNewEncourage reset;
  if (length != cvgame::msg::ResetNewEncourage::kSize ||
      cvgame::msg::decode(message, length, reset) < 0) {
    orvix::kernel::LogError("[CGame::onA2CRestNewEncourage]: pack length error! \r\n");
    return -1;
  }
  m_pUser->resetNewEncourage(reset.first, reset.last);
  return 0;
}

// The day base is the server's day the user's record was made for; the
// message does not move it, so a later message resets again.
int CGame::onA2CNormalDailyBaseReset(orvix::netio::NetInfo*, const uint8_t* message,
                                     uint32_t length) {
  constexpr const char* kLabel = "[CGame::onA2CNormalDailyBaseReset]";
  if (m_pUser == nullptr) return 0;
  cvgame::msg::NormalDailyBaseReset reset;
  if (length != cvgame::msg::NormalDailyBaseReset::kSize ||
      cvgame::msg::decode(message, length, reset) < 0) {
    orvix::kernel::LogError("%s message size error\r\n", kLabel);
    return -1;
  }
  const int32_t base = m_pUser->_wDayBase;
  zephrin::EncourageRecord& record = m_pUser->_encourageRecord;
  if (base < reset.week) {
    record.resetWeekly();
    m_pUser->_nWeeklyValue = 0;
    tellScripts(kLabel, "Battlefield.onUpperLimitHonorChange", {});
  }
  if (base < reset.day) {
    record.resetDaily();
    record.countLoginDay(reset.day == base + 1);
  }
  tellScripts(kLabel, kDataChange, {-1});
  return 0;
}

int CGame::onA2CAccountPoints(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  constexpr const char* kLabel = "[CGame::onA2CAccountPoints]";
  if (m_pUser == nullptr) return 0;
  cvgame::msg::AccountPointsMessage points;
  if (refusedShort(kLabel, length, cvgame::msg::AccountPointsMessage::kSize) ||
      cvgame::msg::decode(message, length, points) < 0)
    return -1;
  zephrin::AccountPoints& account = m_pUser->_accountPoints;
  account.nPoint = static_cast<int32_t>(points.values[0]);
  account.nPhasePoint = static_cast<int32_t>(points.values[1]);
  account.nTotalPoint = static_cast<int32_t>(points.values[2]);
  account.nActivityFlag = points.values[3];
  tellScripts(kLabel, "Encourage.onRechargeDataChange", {});
  return 0;
}

}  // namespace cvgame::world
