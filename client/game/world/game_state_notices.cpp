// The game object's small state notices: a failed gain, the new-mail sign,
// the text-message settings and the sending of a text message, the resets
// of instanced maps and the question whether to keep an instance record,
// the home point bound to an item, an NPC's activity tools, a summons by a
// privileged friend, and the closing of the NPC service dialogs.
#include <cstring>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "client/data/text_format.h"
#include "client/game/messages/notice_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace msg = cvgame::msg;
using orvix::kernel::LogInfo;

namespace {

// The room of a message box's text.
constexpr size_t kBoxTextBytes = orvix::engine::CMsgBox::kMaxNativeText;
// The instance question's button set, and the summons' (two answers).
constexpr uint32_t kInstanceQuestionStyle = 2;
constexpr uint32_t kSummonStyle = 4;
// Where the summons' answer keeps its answer byte.
constexpr size_t kSummonAnswerAt = 2;

// A notice of a least length: a shorter one is refused with the handler's
// "bad length" line.
template <typename Message>
bool readLeast(const char* handler, const uint8_t* message, uint32_t length, Message& out) {
  if (length < Message::kLeast) {
    LogInfo("[%s] bad length %u\r\n", handler, length);
    return false;
  }
  return msg::decode(message, length, out) >= 0;
}

// A notice of an exact length: any other is refused with the handler's
// own line.
template <typename Message>
bool readExact(const char* refusal, const uint8_t* message, uint32_t length, Message& out) {
  if (length == Message::kLength && msg::decode(message, length, out) >= 0) return true;
  LogInfo("%s", refusal);
  return false;
}

template <typename Message>
cvgame::msg::Bytes encoded(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

}  // namespace

int CGame::onA2CPlayerFailedGain(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  notices().hint("STRING_GAIN_FAIL");
  return 0;
}

int CGame::onA2CMailNewMailSign(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::NewMailSign sign;
  if (!readLeast("CGame::onA2CMailNewMailSign", message, length, sign)) return -1;
  dialogPort().smallMapMailState(sign.count);
  if (sign.full != 0) notices().hint("MAILBOX_IS_FULL");
  return 0;
}

int CGame::onA2CSmsSetup(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::SmsSetupNotice notice;
  if (!readExact("[CGame::onA2CSmsSetup]:length of GMA2C_Player_SMS_Setup is wrong\r\n", message,
                 length, notice))
    return -1;
  if (m_pUser == nullptr) return 0;
  zephrin::CSmsSetup setup;
  static_assert(sizeof setup == sizeof notice.record);
  std::memcpy(static_cast<void*>(&setup), notice.record, sizeof notice.record);
  m_pUser->setSmsSetup(setup);
  return 0;
}

zephrin::CSmsSetup* CGame::smsSetup() {
  return m_pUser != nullptr ? &m_pUser->getSmsSetup() : nullptr;
}

void CGame::requestSendSms(uint32_t recipient, const char* text) {
  if (text == nullptr || text[0] == 0) return;
  const cvgame::msg::Bytes bytes = encoded(msg::SendSms::of(recipient, text));
  sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int CGame::onA2CResetAllMapImplsSucceed(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  notices().hint("RESET_ALL_MAPIMPLS_SUCCEED");
  // Answered as not handled, as the server's other listeners expect.
  return 1;
}

int CGame::onM2CResetMapImpl(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::ResetMapImpl reset;
  if (!readExact("[CGame::onM2CResetMapImpl] Msg Size Error!\r\n", message, length, reset))
    return -1;
  notices().hintWith("MAPIMPL_RESET", notices().levelName(reset.mapId));
  return 0;
}

int CGame::onPlayerEnterImplHaveRecord(orvix::netio::NetInfo*, const uint8_t* message,
                                       uint32_t length) {
  msg::EnterImplHaveRecord record;
  if (!readExact("[CGame::onPlayerEnterImplHaveRecord] Msg Size Error!\r\n", message, length,
                 record))
    return -1;
  std::string text = notices().text("PLAYER_ENTER_IMPL_HAVERECORD");
  if (text.size() > kBoxTextBytes) text.resize(kBoxTextBytes);
  // The first button keeps the record, the second (and the box's time
  // running out) drops it.
  m_answerBoxes.ask(
      text, bxMPID{},
      [this](uint8_t keep, const bxMPID&) {
        if (keep != 0)
          onKeepImplRecord();
        else
          onDropImplRecord();
      },
      kInstanceQuestionStyle, true, record.value);
  return 0;
}

void CGame::sendKeepImplRecord(uint8_t keep) {
  const cvgame::msg::Bytes bytes = encoded(msg::KeepImplRecord{keep});
  sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void CGame::onKeepImplRecord() {
  sendKeepImplRecord(1);
  if (m_pUser != nullptr && m_pUserRecord != nullptr)
    notices().hintWith("PLAYER_IMPLRECORD_SAVED", notices().levelName(m_pUserRecord->MapID));
}

void CGame::onDropImplRecord() { sendKeepImplRecord(0); }

int CGame::onPlayerImplRecordSaved(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  msg::ImplRecordSaved saved;
  if (!readExact("[CGame::onPlayerImplRecordSaved] Msg Size Error!\r\n", message, length, saved))
    return -1;
  notices().hintWith("PLAYER_IMPLRECORD_SAVED", notices().levelName(saved.mapId));
  return 0;
}

int CGame::onA2CSetHome(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::SetHome home;
  if (!readLeast("CGame::onA2CSetHome", message, length, home)) return -1;
  const float* at = home.position;
  if (!isWorldCoordinate(at[0]) || !isWorldCoordinate(at[1]) || !isWorldCoordinate(at[2])) {
    LogInfo("[CGame::onA2CSetHome] the home point is no world coordinate\r\n");
    return -1;
  }
  // 1-2: the slot's item takes its stored place (an empty slot refuses).
  if (!dialogPort().setItemPlace(home.slot, home.mapId, at[0], at[1], at[2])) return -1;
  // 3-4: the hint names the region of the map's level that holds the point.
  cvdata::MapInfo* level = services_.mapRecord ? services_.mapRecord(home.mapId) : nullptr;
  if (level == nullptr) return 0;
  const auto* region =
      dynamic_cast<const zephrin::CClientRegion*>(level->regions.findRegion(at, -1));
  if (region != nullptr)
    notices().hintWith("SET_HOME_SUCCESS", std::string(region->getRegionName()));
  return 0;
}

int CGame::onA2CActivityTools(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::ActivityTools tools;
  if (!readLeast("CGame::onA2CActivityTools", message, length, tools)) return -1;
  auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(LookupNPC(toMpid(tools.npc)));
  if (npc == nullptr) return -1;
  npc->_nActivityTool = tools.value;
  CheckNPCQuestState(npc);
  return 0;
}

int CGame::onVipSummonRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  msg::VipSummonRequest summons;
  if (length != msg::VipSummonRequest::kLength || msg::decode(message, length, summons) < 0)
    return -1;
  std::string text;
  cvdata::FormatChecked(text, kBoxTextBytes, notices().text("SUMMON_REQUEST").c_str(),
                        {summons.summonerName()});
  if (text.size() > kBoxTextBytes) text.resize(kBoxTextBytes);
  // Each box owns the answer of its own summons.
  msg::VipSummonAnswer answer;
  answer.fields = summons.fields();
  const cvgame::msg::Bytes reply = encoded(answer);
  m_answerBoxes.ask(
      text, bxMPID{},
      [this, reply](uint8_t accepted, const bxMPID&) {
        if (accepted != 0)
          onAcceptSummon(reply);
        else
          onRefuseSummon(reply);
      },
      kSummonStyle, true);
  return 0;
}

void CGame::sendSummonAnswer(uint8_t answer, std::vector<uint8_t> reply) {
  if (reply.size() != msg::VipSummonAnswer::kLength) return;
  reply[kSummonAnswerAt] = answer;
  sendRequest(reply.data(), static_cast<uint32_t>(reply.size()));
}

void CGame::onAcceptSummon(const std::vector<uint8_t>& reply) {
  uint8_t answer = 0;
  if (m_pUser != nullptr && m_pUser->_bBattling != 0) {
    notices().hint("SITUATION_NO_BATTLE");
    answer = 1;
  }
  sendSummonAnswer(answer, reply);
}

void CGame::onRefuseSummon(const std::vector<uint8_t>& reply) { sendSummonAnswer(1, reply); }

void CGame::closeNpcServiceDialogs() {
  for (const std::string_view role : kNpcServiceRoles) dialogPort().closeNpcService(role);
  dialogPort().closeManufactureWhenDone();
}

}  // namespace cvgame::world
