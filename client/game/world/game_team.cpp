// Teams on the game object: the user's request to join another player's
// team, another player's request to join the user's team with its box,
// and the messages that create a team, give a player's team, add or drop
// a member, rename a team, report a team result code and another member's
// hit points. The team records belong to the team manager; the game's
// team map holds pointers to them, looked up again at every use.
#include <lua.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/text_format.h"
#include "client/game/messages/team_request_messages.h"
#include "client/game/team/team_manager_client.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"
#include "zephrin/team.h"

namespace cvgame::world {

namespace {

constexpr int32_t kStateIdle = 2;
// The switch bit of a player that accepts team requests.
constexpr uint64_t kAcceptsTeamRequests = 0x02;
// Places run from 0 to 4. The same bound limits the captain test in TeamRequest and the member
// loops below.
constexpr uint8_t kTeamPlaces = 5;
// The kind under which team members enter the friends' temporary list.
constexpr int32_t kTemporaryFriendTeam = 101;
// A question's room (the box keeps 511 characters).
constexpr size_t kQuestionBytes = 511;
// The result codes with a key of their own (302 and above have none).
constexpr int32_t kLastTeamResultCode = 301;

// The "STUDENT_NUMBER" part: four numbers from the database id (signed,
// truncating toward zero) around the class's name.
std::string studentNumber(GameNotices& shown, int32_t databaseId, int32_t classes) {
  // The name is held in a local string because the format arguments take only its character
  // pointer.
  const std::string job = shown.jobNames(classes);
  std::string text;
  // Id 1234567890 gives 3456, the class name, 78 and 90: the digits above the lowest eight are
  // dropped, the next four form the first number, and the last four split into two pairs.
  cvdata::FormatChecked(text, kQuestionBytes, shown.text("STUDENT_NUMBER").c_str(),
                        {(databaseId % 100000000) / 10000, job.c_str(), (databaseId % 10000) / 100,
                         databaseId % 100});
  return text;
}

// The question of a team request: who asks, the level and the number.
std::string requestQuestion(GameNotices& shown, CClientCharBase& requester) {
  const char* name = requester.Name.c_str();
  std::string asks, level;
  cvdata::FormatChecked(asks, kQuestionBytes, shown.text("TEAM_REQUEST2JOIN_SYS").c_str(), {name});
  cvdata::FormatChecked(level, kQuestionBytes, "(%d) ", {requester.getLevel()});
  std::string text =
      asks + "\n" + shown.text("STRING_PRO_LVL") + level +
      studentNumber(shown, static_cast<int32_t>(requester.getDBID()), requester.getClasses());
  // Each formatted part has its own limit, but their sum can still exceed the box's room, so the
  // joined text is cut once more.
  if (text.size() > kQuestionBytes) text.resize(kQuestionBytes);
  return text;
}

// "table.function"() with no arguments when both exist.
void callQuietly(const char* table, const char* function, const char* label) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushTableFunction(L, table, function)) return;
    callPushed(L, 0);
  });
}

}  // namespace

// Returns the slot of m_mapTeam itself, creating it if needed. The lookup takes two steps: the
// team id leads to the local id, and the local id to the manager's record. Callers that erase the
// slot must copy the pointer out first.
zephrin::Team*& CGame::teamEntry(const bxMPID& teamId) {
  zephrin::Team*& entry = m_mapTeam[teamId];
  // The slot is emptied before the lookup, so a pointer from an earlier call cannot survive when
  // the manager no longer knows the team.
  entry = nullptr;
  if (services_.teams == nullptr) return entry;
  const auto known = services_.teams->_mapTeamLocal.find(teamId);
  if (known != services_.teams->_mapTeamLocal.end())
    entry = services_.teams->getTeam(known->second);
  return entry;
}

// Goes by the local team id stored on the user, not by m_mapTeam, so it gives the manager's
// present record even if the game has no entry for that team.
zephrin::Team* CGame::userTeam() const {
  if (m_pUser == nullptr || !m_pUser->isInTeam() || services_.teams == nullptr) return nullptr;
  return services_.teams->getTeam(m_pUser->_mpidTeamLocal);
}

// A non-null userTeam() proves that m_pUser exists, so the order of the two tests matters.
bool CGame::userIsCaptain() const { return userTeam() != nullptr && m_pUser->_cTeamIndex == 0; }

// True means the request was sent, or that the user picked its own character, for which nothing is
// sent. Refusals found here show a hint and return false; a refusal by the script returns false
// without a hint from this method. The user's own state is checked before the target's, so its
// hints come first.
bool CGame::TeamRequest(CClientCharBase* player) {
  if (m_pUser == nullptr) return false;
  GameNotices& shown = notices();
  auto refuse = [&shown](const char* key) {
    shown.hint(key);
    return false;
  };
  if (m_pUser->_eState != kStateIdle) return refuse("PLAYER_NOT_IDLE");
  if (m_pUser->isInTeam()) return refuse("TEAM_ALREADYINTEAM");
  if (player == m_pUser) return true;
  zephrin::Team* team = player != nullptr && services_.teams != nullptr
                            ? services_.teams->getTeam(player->_mpidTeamLocal)
                            : nullptr;
  // The conversion to unsigned turns a negative index into a large one: -1 becomes 255 and fails
  // the range test below, so only a real place can match the captain's.
  const auto place = static_cast<uint8_t>(player != nullptr ? player->_cTeamIndex : 0);
  if (team == nullptr || place >= kTeamPlaces || place != team->_cCaptain)
    return refuse("TEAM_TARGET_NOTEAM");
  // A character that is not a player gives null here and is refused with the same hint as a player
  // whose switch is off. Past this test the target is known to be a player.
  auto* target = dynamic_cast<CClientCharPlayer*>(player);
  if (target == nullptr || (target->_nPlayerSwitch & kAcceptsTeamRequests) == 0)
    return refuse("TEAM_SWITCH_OFF");
  // A script error, or a field that is no function (logged), lets the
  // request go on; only a false answer stops it.
  const bool allowed =
      orvix::script::ScriptCallResult("CGame::TeamRequest", true, [&](lua_State* L) {
        // Without a CallBack table there is nobody to object, so the join is allowed.
        luabind::object callBack = luabind::globals(L)["CallBack"];
        if (luabind::type(callBack) != LUA_TTABLE) return true;
        luabind::object canJoin = callBack["canJoinTeam"];
        if (!LuaManager::getInstance()->checkObjType(canJoin, LUA_TFUNCTION, true,
                                                     "CGame::TeamRequest"))
          return true;
        // The function goes on the stack before its argument, and the count given to
        // callForBoolean must match the number of arguments pushed.
        canJoin.push(L);
        pushUnit(L, target);
        return callForBoolean(L, 1);
      });
  if (!allowed) return false;
  // No null test is needed for the manager: team came from it and is known to be non-null here.
  // The request names the team, not the player clicked.
  services_.teams->requestJoinTeam(team->_MPID, "");
  m_pUser->StopMove();
  if (services_.points != nullptr) services_.points->dialogs.call("CDlgMap", "setAutoMoveState", 0);
  return true;
}

// The result tells whether there was a user to stop, not whether it was moving.
bool CGame::stopUserMove() {
  if (m_pUser == nullptr) return false;
  m_pUser->StopMove();
  return true;
}

void CGame::showHideTeamDlg() {
  if (m_pUser == nullptr) return;
  callQuietly("TeamManager", "showHideTeamDlg", "TeamManager.showHideTeamDlg");
}

// The clicked widget is matched by address against the team label of each player in the map. The
// user's own label toggles the team dialog, another player's label hands that player to the
// script, and the result is false in every case.
bool CGame::clickTeamLabel(const client::view::GuiEvent& event) {
  if (event.widget == nullptr) return false;
  for (auto& [id, player] : m_mapPlayer) {
    if (static_cast<void*>(player->_guiTeamLabel.get()) != event.widget) continue;
    if (player == m_pUser) {
      showHideTeamDlg();
      return false;
    }
    const CClientCharPlayer* other = player;
    orvix::script::ScriptCall("TeamManager.requestJoinPlayerTeam", [other](lua_State* L) {
      if (!pushTableFunction(L, "TeamManager", "requestJoinPlayerTeam")) return;
      pushUnit(L, other);
      callPushed(L, 1);
    });
    return false;
  }
  return false;
}

// As in the other handlers here, a message that cannot be decoded returns -1. A requester who is
// not in sight is ignored with 0, since the question needs its name, level and class.
int CGame::OnA2CTeamRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TeamRequest record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.requester);
  CClientCharPlayer* requester = LookupPlayer(id);
  if (requester == nullptr) return 0;
  // A blacklisted requester gets neither a box nor an answer.
  if (isBlacklisted(requester->Name, "CGame::OnA2CTeamRequest")) return 0;
  GameNotices& shown = notices();
  // The answer may come long after the question, so the callback keeps no pointer to the requester
  // and uses the id handed back by the box. Any nonzero value counts as acceptance; zero sends a
  // refusal.
  m_answerBoxes.ask(
      requestQuestion(shown, *requester), id, [this](uint8_t accepted, const bxMPID& other) {
        cvgame::msg::Bytes bytes;
        cvgame::msg::encode(
            cvgame::msg::TeamAnswer{.requester = toWireMpid(other),
                                    .code = accepted != 0 ? cvgame::msg::kTeamAnswerAccept
                                                          : cvgame::msg::kTeamAnswerRefuse},
            bytes);
        sendPlayerRequest(bytes);
      });
  const char* name = requester->Name.c_str();
  shown.hintWith("TEAM_REQUEST2JOIN", name, name);
  shown.hintWith("TEAM_REQUEST2JOIN_SYS", name);
  return 0;
}

// Clears the name of the new team's record and updates the creator's title, then tells the user
// only if the team is its own. A creator out of sight ends the handling before the team entry is
// touched.
int CGame::OnA2CTeamCreate(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerTeamCreate record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* creator = LookupPlayer(toMpid(record.creator));
  if (creator == nullptr) return 0;
  const bxMPID teamId = toMpid(record.team);
  // A team the manager holds no record of keeps its empty entry: there is
  // no name to clear and no label to give.
  zephrin::Team* team = teamEntry(teamId);
  if (team != nullptr) {
    team->setName("");
    creator->updateTeamTitle();
  }
  // The comparison uses the record's _MPID, which is the id the message carries. The user's
  // _mpidTeamLocal is a different, local id and must not be compared with it.
  zephrin::Team* mine = userTeam();
  if (mine == nullptr || mine->_MPID != teamId) return 0;
  notices().hint("TEAM_CREATE");
  callQuietly("SocialMenu", "Invite2Team", "CGame::OnA2CTeamCreate");
  return 0;
}

// A null member is accepted and announces nothing, which lets callers pass a failed LookupPlayer
// straight in. The user is recognised by pointer and gets its own text without a name.
void CGame::announceTeamJoin(CClientCharBase* member, const char* userKey, const char* otherKey) {
  if (member == nullptr) return;
  if (member == m_pUser) {
    notices().hint(userKey);
    return;
  }
  notices().hintWith(otherKey, member->Name.c_str(), member->Name.c_str());
}

// Walks all five places and skips those with a zero id or a player not in sight. Team info passes
// true to enter the members in the temporary friends list as well; adding a player only updates
// visibility.
void CGame::refreshTeamMembers(zephrin::Team& team, bool enterAsFriends) {
  for (uint8_t place = 0; place < kTeamPlaces; ++place) {
    const bxMPID memberId = team.getMemberMPID(place);
    CClientCharPlayer* member = memberId != bxMPID{} ? LookupPlayer(memberId) : nullptr;
    if (member == nullptr) continue;
    updatePlayerVisibility(member);
    if (enterAsFriends)
      dialogPort().addTemporaryFriend(member->getDBID(), member->Name, kTemporaryFriendTeam,
                                      member->getLevel(), member->getClasses(), member->getSex());
  }
}

// Gives one player's team. Titles are updated for any known team, while announcement, portraits
// and member refresh happen only when it is the user's own team.
int CGame::OnA2CTeamInfo(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerTeamInfo record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* player = LookupPlayer(toMpid(record.player));
  if (player == nullptr) return 0;
  const bxMPID teamId = toMpid(record.team);
  zephrin::Team* team = teamEntry(teamId);
  // Kept for the comparison at the end: the captain hint appears only if the user was not captain
  // at this point and is captain after the refreshes.
  const bool captainBefore = userIsCaptain();
  if (team == nullptr) return 0;
  player->updateTeamTitle();
  zephrin::Team* mine = userTeam();
  if (mine != nullptr && mine->_MPID == teamId) {
    if (record.announce != 0) announceTeamInfo(player);
    dialogPort().refreshTeamPortraits();
    refreshTeamMembers(*team, true);
  }
  if (userTeam() == team && !captainBefore && userIsCaptain()) notices().hint("TEAM_LEAVE_CAPTAIN");
  return 0;
}

// The script decides between the texts for returning and for joining. If the function is missing
// or fails, the answer is false and the ordinary join text is shown.
void CGame::announceTeamInfo(CClientCharBase* player) {
  const bool back = orvix::script::ScriptCallResult(" ", false, [](lua_State* L) {
    if (!pushTableFunction(L, "teamAfk_c", "isBackToTeam")) return false;
    return callForBoolean(L, 0);
  });
  if (back)
    announceTeamJoin(player, "TEAM_BACKTEAM", "TEAM_OTHERBACK");
  else
    announceTeamJoin(player, "TEAM_JOIN", "TEAM_OTHERJOIN");
}

// Ignored unless the team is the user's own. A new member out of sight cannot be announced, since
// its name is unknown here, but the portraits are still refreshed.
int CGame::OnA2CTeamAddPlayer(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TeamAddPlayer record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID teamId = toMpid(record.team);
  zephrin::Team* team = teamEntry(teamId);
  if (team == nullptr) return 0;
  zephrin::Team* mine = userTeam();
  if (mine == nullptr || mine->_MPID != teamId) return 0;
  if (record.announce != 0)
    announceTeamJoin(LookupPlayer(toMpid(record.member)), "TEAM_JOIN", "TEAM_OTHERJOIN");
  dialogPort().refreshTeamPortraits();
  refreshTeamMembers(*team, false);
  return 0;
}

int CGame::OnA2CTeamLeave(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TeamLeave record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID teamId = toMpid(record.team);
  // The pointer is copied out of the slot before the erase below, because the reference returned
  // by teamEntry ends with the erased entry. The record belongs to the manager and stays usable
  // afterwards.
  const zephrin::Team* team = teamEntry(teamId);
  // The member itself leaves through the team manager's messages; the
  // game forgets the team's entry.
  m_mapTeam.erase(teamId);
  if (team == nullptr) return -1;
  const zephrin::Team* mine = userTeam();
  if (mine != nullptr && mine->_MPID == teamId) dialogPort().refreshTeamPortraits();
  return 0;
}

int CGame::OnA2CTeamName(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TeamName record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  zephrin::Team* team = teamEntry(toMpid(record.team));
  if (team == nullptr) return 0;
  // The buffer starts zeroed and the copy takes at most kMaxTeamNameLen bytes, so the last byte
  // stays zero and the name is terminated even when the message fills its field completely.
  char name[zephrin::kMaxTeamNameLen + 1] = {};
  std::memcpy(name, record.name.data(),
              record.name.size() < sizeof name - 1 ? record.name.size() : sizeof name - 1);
  team->setName(name);
  return 0;
}

int CGame::OnA2CTeamMessage(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TeamMessage record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // Codes 0 to 301 go on to the key lookup. The lower bound must be tested before the conversion
  // to unsigned, which would turn a negative code into a huge one. A code without a key shows
  // nothing.
  if (record.code < 0 || record.code > kLastTeamResultCode) return 0;
  if (const char* key = playerErrorKey(static_cast<uint32_t>(record.code))) notices().hint(key);
  return 0;
}

// Sets the hit points of a member of the user's team. It returns -1 when the user has no team, the
// id is in none of the five places, or the member is not in sight.
int CGame::OnA2COthersHP(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::OthersHp record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  zephrin::Team* team = userTeam();
  const bxMPID memberId = toMpid(record.member);
  // A zero id has to be rejected here because empty places also hold zero and would match in the
  // loop.
  if (team == nullptr || memberId == bxMPID{}) return -1;
  for (uint8_t place = 0; place < kTeamPlaces; ++place) {
    if (team->getMemberMPID(place) != memberId) continue;
    CClientCharPlayer* member = LookupPlayer(memberId);
    if (member == nullptr) continue;
    member->setHP(record.hp);
    member->setMaxHP(record.maxHp);
    return 0;
  }
  return -1;
}

}  // namespace cvgame::world
