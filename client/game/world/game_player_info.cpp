// Facts about a player outside its appearance: the information card, the
// integer and string properties, the switch word, a team member's points,
// the highest player level, the connection's account and role MPIDs and
// the answer to a rename.
#include <cstdint>
#include <string>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using orvix::kernel::LogInfo;

namespace {

// The switch bits whose change shows the equipment set again, and the
// helmet's bit.
constexpr uint32_t kEquipSetBits = 0x7ffe0000u;
// This is bit 11, outside kEquipSetBits, which covers bits 17 to 30. The two tests in
// OnA2CPlayerSetSwitch are therefore independent, and one message can pass both.
constexpr uint32_t kHelmetBit = 0x800u;

// The rename codes that answer with a hint.
constexpr const char* kRenameHints[] = {"RENAME_NAME_EXIST", "RENAME_NAME_INVALID",
                                        "RENAME_UNKNOWN"};
// The rename box: a top-most plain box with the flag set, and the result's
// high four bits as its time limit.
constexpr uint32_t kRenameBoxStyle = 257;

// An MPID as one call value: the first word low.
int64_t mpidValue(const bxMPID& id) {
  // The index is widened to 64 bits before the shift, because shifting a 32-bit value by 32 is
  // undefined. Key 5 with index 2 gives 0x200000005, which is 8589934597.
  return static_cast<int64_t>(static_cast<uint64_t>(id.key) | static_cast<uint64_t>(id.index)
                                                                  << 32);
}

}  // namespace

// The dialogMessage service is asked first and gets the whole message; its answer 0 means handled
// and ends the work here. Any other answer, or no such service, falls through to the named
// dialog's "message" entry, which receives the id alone and not the bytes. With neither in place
// the message is dropped without a sign to the caller.
void CGame::passToDialog(const char* dialog, uint16_t id, const uint8_t* message, uint32_t length) {
  if (services_.dialogMessage && services_.dialogMessage(id, message, length) == 0) return;
  if (services_.points != nullptr) services_.points->dialogs.call(dialog, "message", id);
}

// Turns a job number into the one-bit mask that jobNames takes. Job 0 gives the top bit, jobs 1 to
// 4 give bits 0 to 3 (job 3 gives 4), and a larger number gives 1, the same mask as job 1.
int32_t CGame::jobBit(uint32_t job) {
  if (job == 0) return static_cast<int32_t>(0x80000000u);
  if (job <= 4) return static_cast<int32_t>(1u << (job - 1));
  return 1;
}

int CGame::OnA2CPlayerInfoMessage(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerInfo record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  return OnA2CPlayerInfo(record.nameText(), record.classCode, record.level, record.sex,
                         record.mapId, record.freeTextText());
}

int CGame::OnA2CPlayerInfo(const std::string& name, uint32_t classCode, int32_t level, uint8_t sex,
                           uint16_t mapId, const std::string& freeText) {
  GameNotices& shown = notices();
  std::string text = name + "\n";
  text += shown.text("STRING_PRO_LVL");
  text += " " + std::to_string(level) + " ";
  // Any other value leaves out the line break along with the word, so the student number then
  // follows the level on the same line.
  if (sex == 1 || sex == 2) {
    text += shown.text(sex == 1 ? "STRING_SEX_MALE" : "STRING_SEX_FEMALE");
    text += "\n";
  }
  // The class code is read as decimal digits: the last two are partC, the two before them partB,
  // the four before those the number, and the rest the job. For example 312340506 splits into job
  // 3, number 1234, partB 5 and partC 6.
  const uint32_t job = classCode / 100000000u;
  const uint32_t number = classCode % 100000000u / 10000u;
  const uint32_t partB = classCode % 10000u / 100u;
  const uint32_t partC = classCode % 100u;
  // Held in a local because the formatter below is given a bare pointer into it.
  const std::string jobName = shown.jobNames(jobBit(job));
  // The string table's text is a format: the checked formatter fills it.
  text += cvdata::FormatText(shown.text("STUDENT_NUMBER").c_str(),
                             {number, jobName.c_str(), partB, partC});
  // Map 0 and a map without a name both add no line, so the box shows no blank row for them.
  if (mapId != 0) {
    const std::string mapName = shown.levelName(mapId);
    if (!mapName.empty()) text += "\n" + mapName;
  }
  text += "\n" + freeText;
  shown.messageBox(text, 0, false, 0);
  return 0;
}

int CGame::OnA2CPlayerPropertyInteger(orvix::netio::NetInfo*, const uint8_t* message,
                                      uint32_t length) {
  cvgame::msg::PlayerPropertyInteger record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayer(toMpid(record.player));
  if (player == nullptr) return -1;
  // A known player other than the local one is accepted without applying anything. Since player is
  // not null here, passing this test also proves that m_pUser is set for the loop below.
  if (player != m_pUser) return 0;
  // The user's own properties, one entry after the other.
  for (const auto& entry : record.entries)
    m_pUser->updatePro(entry.id, static_cast<int32_t>(entry.value));
  return 0;
}

int CGame::OnA2CPlayerPropertyString(orvix::netio::NetInfo*, const uint8_t* message,
                                     uint32_t length) {
  cvgame::msg::PlayerPropertyString record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayer(toMpid(record.player));
  if (player == nullptr) return -1;
  // The local player's strings go to the equipment dialog, another player's to that player's own
  // object. Both get the message as it arrived; the decoded record serves only to check it and to
  // find the player.
  if (player == m_pUser)
    passToDialog("CDlgEquip", record.kId, message, length);
  else
    player->setProperty(message, length);
  return 0;
}

int CGame::OnA2CPlayerSetSwitch(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerSwitch record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.player);
  CClientCharPlayer* player = LookupPlayer(id);
  if (player == nullptr) return 1;
  // Taken before setPlayerSwitch, so that the old value is still there to compare with. Only the
  // first word takes part: an old 0x800 against a new 0 leaves 0x800, and the helmet branch below
  // runs.
  const uint32_t changed = static_cast<uint32_t>(player->_nPlayerSwitch) ^ record.words[0];
  player->setPlayerSwitch(record.word());
  GamePoints* points = services_.points;
  // Without the points the new switch word is stored all the same, but none of the refreshes below
  // happen, the equipment set's included.
  if (points == nullptr) return 1;
  if (id.key != 0 || id.index != 0)
    points->dialogs.call("CDlgInfoCard", "refreshEntry", mpidValue(id));
  if ((changed & kEquipSetBits) != 0)
    player->setEquipShowSet(player->_cShowEquipSet, true, true, player->getDBID());
  // The information card is told about any player's helmet, as its call carries the MPID to match;
  // the equipment dialog is told only when the player is the local one.
  if ((changed & kHelmetBit) != 0) {
    points->dialogs.call("CDlgInfoCard", "refreshIfShown", mpidValue(id));
    if (player == m_pUser) points->dialogs.call("CDlgEquip", "refreshCharView");
  }
  return 1;
}

int CGame::OnA2CPlayerAttrChanged(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerAttrChanged record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  passToDialog("CDlgTeamPortrait", record.kId, message, length);
  return 0;
}

int CGame::onA2CPlayerMaxLevel(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::MaxLevel record;
  // The length must be exactly 3, and it is tested first, so a message of another size is never
  // decoded. On either failure the old highest level stays.
  if (length != 3 || cvgame::msg::decode(message, length, record) < 0) {
    LogInfo("[CGame::onA2CPlayerMaxLevel]: pack length error! \r\n");
    return -1;
  }
  m_nMaxPlayerLevel = record.level;
  return 0;
}

int CGame::onUpdateAccountMpid(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::UpdateAccount record;
  if (length != 10 || cvgame::msg::decode(message, length, record) < 0) {
    LogInfo("[CGame::onUpdateAccountMpid]: sizeof(GMGW2C_UpdateAccountMPID) != nLength. \r\n");
    return -1;
  }
  // Without a connection the id is dropped, yet the message still counts as handled and 0 is
  // returned.
  if (services_.connection != nullptr) services_.connection->accountMPID = toMpid(record.account);
  return 0;
}

int CGame::onUpdateRoleMPID(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::UpdateRole record;
  if (length != 10 || cvgame::msg::decode(message, length, record) < 0) {
    LogInfo("[CGame::onUpdateRoleMPID] <qorwen> sizeof(GMGW2C_UpdateRoleMPID) != nLength. \r\n");
    return -1;
  }
  if (services_.connection != nullptr) services_.connection->roleMPID = toMpid(record.role);
  return 0;
}

int CGame::OnA2CPlayerSelect(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerSelect record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (services_.connection != nullptr) {
    // The account is stored before SetMode runs, so the connection already holds the new id when
    // its mode changes.
    services_.connection->accountMPID = toMpid(record.account);
    services_.connection->SetMode(1);
  }
  return 0;
}

int CGame::OnA2CRenameResult(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::RenameResult record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  GameNotices& shown = notices();
  const uint8_t code = record.code();
  // Code 0 opens the result box with the record's extra value as its last argument. Codes 1 to 3
  // pick kRenameHints[code - 1], so code 3 shows "RENAME_UNKNOWN"; the bound keeps the index
  // inside the table and has to grow with it. A higher code shows nothing and still returns 0.
  if (code == 0)
    shown.messageBox(shown.text("RENAME_OK"), kRenameBoxStyle, true, record.extra());
  else if (code <= 3)
    shown.hint(kRenameHints[code - 1]);
  return 0;
}

}  // namespace cvgame::world
