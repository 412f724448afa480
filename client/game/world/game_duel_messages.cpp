// The duel messages from the server: another player's challenge with its
// question box, the duel's result, the battle-value word with its
// question, and the PK buffs' refresh; and the user's answers.
#include <cstdint>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/text_format.h"
#include "client/game/messages/duel_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

// Turns the server's duel and PK messages into question boxes, hints and character updates, and
// sends the user's answers back. Each handler decodes its record first and returns -1 when that
// fails, before anything is shown or changed. Questions do not block: the handler returns 0 once
// its box is asked for, and the box's callback finds the player again by MPID or database id,
// since the character may have left in the meantime. The user's _nDuelRequestKind ties the
// battle-value message to the challenge that is sent for it.
constexpr float kDuelReach = 10.0f;
constexpr uint32_t kKindVerbalDuel = 8;
// The user's duel kind once the battle-value question was confirmed.
constexpr int32_t kKindConfirmed = 10;
// A question's room (the box keeps 511 characters).
constexpr size_t kQuestionBytes = 511;
constexpr uint32_t kStyleOk = 2;

}  // namespace

int CGame::onA2CRequestDuel(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::DuelAsked record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.challenger);
  CClientCharPlayer* challenger = LookupPlayer(id);
  if (challenger == nullptr) return -1;
  GameNotices& shown = notices();
  std::string text;
  // Kinds other than the verbal duel read as a plain duel's question.
  if (record.kind == kKindVerbalDuel) {
    const std::string job = shown.jobNames(jobBit(static_cast<uint32_t>(challenger->getClasses())));
    cvdata::FormatChecked(text, kQuestionBytes, shown.text("STRING_REQUEST_DUEL_VERBAL").c_str(),
                          {challenger->Name.c_str(), job.c_str(), challenger->getLevel()});
  } else {
    cvdata::FormatChecked(text, kQuestionBytes, shown.text("STRING_REQUEST_DUEL").c_str(),
                          {challenger->Name.c_str()});
  }
  // Each box answers its own challenger, however many are open.
  m_answerBoxes.ask(text, id,
                    [this](uint8_t answer, const bxMPID& other) { answerDuel(other, answer); });
  return 0;
}

// Runs when the box is answered, so the challenger is looked up and measured afresh. If it is
// gone, or farther than kDuelReach, a yes becomes a no, but the answer is still sent and the
// server is not left waiting.
void CGame::answerDuel(const bxMPID& challenger, uint8_t answer) {
  CClientCharPlayer* other = LookupPlayer(challenger);
  if (other == nullptr || m_pUser == nullptr || !m_pUser->isWithinDistance(other, kDuelReach)) {
    notices().hint("OUT_OF_RANGE");
    answer = 0;
  }
  cvgame::msg::Bytes bytes;
  // Any nonzero answer goes out as 1, so a box value of 2 is a yes too.
  cvgame::msg::encode(cvgame::msg::DuelAnswer{.challenger = toWireMpid(challenger),
                                              .answer = static_cast<uint8_t>(answer != 0 ? 1 : 0)},
                      bytes);
  sendPlayerRequest(bytes);
}

int CGame::onA2CDuelResult(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::DuelResult record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const std::string first = record.firstName();
  const std::string second = record.secondName();
  // The text takes each name twice, in this order: for A and B the arguments are A, A, B, B.
  notices().hintWith("STRING_DUEL_RESULT", first.c_str(), first.c_str(), second.c_str(),
                     second.c_str());
  return 0;
}

int CGame::onA2CDuelBattleValue(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::DuelBattleValue record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayerByDBID(record.playerDbid);
  if (player == nullptr || m_pUser == nullptr) {
    orvix::kernel::LogInfo("[CGame::onA2CDuelBattleValue] no player of id %u\n", record.playerDbid);
    return -1;
  }
  // A set flag needs no question: the challenge goes out at once with the user's current kind,
  // which stays as it is.
  if (record.flag != 0) {
    sendChallenge(player->MPID, static_cast<uint32_t>(m_pUser->_nDuelRequestKind));
    return 0;
  }
  GameNotices& shown = notices();
  std::string text;
  cvdata::FormatChecked(text, kQuestionBytes, shown.text("STRING_PK_BATTLEVALUE").c_str(), {0});
  // Copied because the callback runs after the record is gone; it ignores the MPID the box passes
  // and relies on this id.
  const uint32_t dbid = record.playerDbid;
  m_answerBoxes.ask(
      text, bxMPID{},
      [this, dbid](uint8_t answer, const bxMPID&) {
        if (answer != 0) confirmBattleValue(dbid);
      },
      kStyleOk);
  return 0;
}

// The challenge must go out before the kind is overwritten: with a kind of 3, 3 is sent and 10 is
// stored afterwards. If the player or the user is gone, nothing is sent and the kind stays.
void CGame::confirmBattleValue(uint32_t playerDbid) {
  CClientCharPlayer* player = LookupPlayerByDBID(playerDbid);
  if (player == nullptr || m_pUser == nullptr) return;
  sendChallenge(player->MPID, static_cast<uint32_t>(m_pUser->_nDuelRequestKind));
  m_pUser->_nDuelRequestKind = kKindConfirmed;
}

int CGame::onA2CPKBufRefresh(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PkBufRefresh record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayer(toMpid(record.player));
  if (player == nullptr) {
    orvix::kernel::LogInfo("[CGame::onA2CPKBufRefresh] no player\n");
    return -1;
  }
  player->setPkBufDurations(record.firstSeconds, record.secondSeconds);
  return 0;
}

}  // namespace cvgame::world
