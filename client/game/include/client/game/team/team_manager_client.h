#pragma once
// The client's team manager: the local copy of every team the client knows
// (the local player's and those of the players in sight), in a pool sized
// by the configuration variable "MAX-TEAM-COUNT". It applies the servers'
// 36 team messages, builds the 23 team requests, estimates the recovery of
// members out of sight and tells the interface scripts' "TeamManager"
// table of every change. One is built with the client's globals; the game
// around it comes through a TeamWorld. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "zephrin/team_manager.h"

namespace orvix::kernel {
class CoreConfig;
}
namespace orvix::netio {
struct NetInfo;
}
namespace cvgame::msg {
struct Mpid;
}
struct lua_State;

namespace cvgame::team {

class TeamWorld;
struct TeamCharacter;

class TeamManager_Client : public zephrin::TeamManager_Local {
 public:
  static constexpr int32_t kDefaultTeamCount = 32;
  static constexpr size_t kMaxInviteeLength = 30;

  // Sized from the process's configuration store.
  TeamManager_Client();
  // Sized from the given store.
  explicit TeamManager_Client(const orvix::kernel::CoreConfig& config);
  // Tells its world and takes its message handler away.
  ~TeamManager_Client() override;

  // The team count the store asks for: 32, with a warning naming the
  // store's file, when it has none; a value below 0 counts as 0.
  static uint32_t TeamCount(const orvix::kernel::CoreConfig& config);
  // The slots the pool holds (whole blocks of the pool).
  uint32_t poolSlots() const { return poolSlots_; }

  // The game around the manager (null: none; not owned).
  void setWorld(TeamWorld* world) { world_ = world; }
  TeamWorld* world() const { return world_; }

  // ---- the hooks of the team records ----
  bool onAddTeamMember(const orvix::kernel::bxMPID& localTeam,
                       const zephrin::TeamMember* member) override;
  bool onKickTeamMember(const orvix::kernel::bxMPID& localTeam, const zephrin::TeamMember* member,
                        bool teamEmpty) override;
  bool onChangeCaptain(const orvix::kernel::bxMPID& localTeam, uint8_t oldCaptain,
                       uint8_t newCaptain) override;

  // ---- per frame and property values ----
  // The recovery estimate of the local team's members out of sight, for a
  // frame of the milliseconds given.
  void update(uint32_t frameMs);
  // One property value of the member in the slot of a local team; false
  // with an Error line for a missing team or member or a refused value.
  bool updateTeamMemberPro(const orvix::kernel::bxMPID& localTeam, uint8_t slot, uint8_t proType,
                           const uint8_t* value, uint32_t length);

  // ---- lookups ----
  // The local handle of a team id; zero when it has none.
  orvix::kernel::bxMPID localHandle(const orvix::kernel::bxMPID& tid) const;
  // The local player's team record; null without a local player or team.
  zephrin::Team* localTeam();
  // Whether the local player is its team's captain.
  bool localPlayerIsCaptain();
  // The name to invite once the requested team exists; empty when none.
  const std::string& pendingInvitee() const { return pendingInvitee_; }

  // ---- messages (team_messages*.cpp): 0 handled, -1 refused ----
  // The handler of the message id; -1 for an id that is not a team message.
  int handleMessage(uint16_t id, orvix::netio::NetInfo* info, const uint8_t* message,
                    uint32_t length);
  // Installs handleMessage as the handler of the team manager's target
  // (and removes it again with false).
  void registerHandlers(bool on);

  int onT2CRefuseInvite(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CAcceptInviteRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CRefuseInviteRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CInviteRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CTeamInfoList(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2AChangeCaptain(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ATeamCreate(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ATeamDismiss(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ATeamAddMember(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ATeamKickMember(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ASetTeamName(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ASetTeamPassword(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2AShowTeamName(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ASetLootMode(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ASetAssignMode(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ASetAssignQuality(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CInvite(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CInvitePlayerOk(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onA2CTeamError(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ATeamInfo(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2ATeamMember(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CUpdateTeamMemberPro(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2APlayerTeam(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onA2CPlayerTeamDismiss(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onA2CPlayerTeamMemberCount(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onA2CPlayerTeamCaptain(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CMemberInCallState(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CMemberInBattle(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CMemberCallRequest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CMemberRefuseCall(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2AMapImpl(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CShareQuest(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2AShareQuestInfo(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onA2CPlayerLeaveTeam(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CUpdateTeamMemberPros(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);
  int onT2CResetAllMapImpl(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length);

  // ---- requests (team_requests.cpp): each sends only when the local
  // checks pass; names and passwords are cut to their fields ----
  void requestCreateTeam(const std::string& name, const std::string& password, int32_t lootMode,
                         int32_t assignMode, int32_t assignRare);
  // Asks to join the team tid with the password (request 1057); false
  // when nothing was sent.
  bool requestJoinTeam(const orvix::kernel::bxMPID& tid, const std::string& password);
  void requestLeaveTeam();
  void requestChangeCaptain(uint8_t slot);
  void requestKickMember(uint8_t slot);
  // Invites the named player, or with toggle removes a member of the own
  // team, or asks the scripts to start or join a team first.
  void requestInvitePlayer(const std::string& name, bool toggle);
  void acceptInvite(const orvix::kernel::bxMPID& tid, const std::string& name);
  void refuesInvite(const std::string& name);
  void requestInviteRequest(const std::string& name);
  void acceptInviteRequest(const std::string& first, const std::string& second);
  void refuseInviteRequest(const std::string& first, const std::string& second);
  void requestSetTeamName(const std::string& name);
  void requestSetTeamPassword(const std::string& password);
  void requestShowTeamName(bool show);
  void requestSetLootMode(int32_t value);
  void requestSetAssignMode(int32_t value);
  void requestSetAssignRare(int32_t value);
  void requestTeamInfo(uint32_t first, uint32_t second);
  void requestCallMember(uint8_t slot);
  void sendMemberInCallState(uint8_t slot);
  void acceptMemberCall(uint8_t slot);
  void refuseMemberCall(uint8_t slot);

  // ---- the script callbacks (team_callbacks.cpp) ----
  void luaShowHideTeamDlg();
  void luaRefreshDlg();
  void luaOnJoinTeam();
  void luaOnLeaveTeam();
  // "TeamManager.requestCreateTeam" with the name (empty: nil), then the
  // invitee (empty: none) kept as the pending invitee.
  void luaRequestCreateTeam(const std::string& name, const std::string& invitee);
  void luaRequestJoinPlayerTeam(TeamCharacter* player);
  void luaSetTeamName(const char* name);
  void luaInviteRequest(const std::string& first, const std::string& second);
  void luaAcceptInviteRequest(const std::string& name);
  void luaRefuseInviteRequest(const std::string& name);
  void luaRefuseInvite(const std::string& name);
  void luaInvitePlayerOk(const std::string& first, const std::string& second);
  void luaMemberInBattle(const char* name);
  void luaMemberInCallState(const char* name);
  void luaMemberRefuseCall(const char* name);
  void luaSetAssignMode(int32_t value);
  void luaSetLootMode(int32_t value);
  void luaSetAssignRare(int32_t value);
  void luaOnAddMember(const zephrin::TeamMember& member);
  void luaAddMemberInfo(const zephrin::TeamMember& member);
  void luaDelMemberInfo(const zephrin::TeamMember& member);
  void luaUpdateMemberInfo(const zephrin::TeamMember& member);
  void luaChangeCaptain(const zephrin::TeamMember& member);
  void luaInvite(const orvix::kernel::bxMPID& tid, const std::string& name);
  void luaMemberCallRequest(const zephrin::TeamMember& member);

 private:
  // The local player's character and its team handle (zero without one).
  TeamCharacter* localPlayer() const;
  orvix::kernel::bxMPID localPlayerTeam() const;
  bool isLocalTeam(const orvix::kernel::bxMPID& localTeam) const;
  // The character's team cleared and its title refreshed.
  void clearCharacterTeam(TeamCharacter& player);
  // The title of the member's character (found by database id), if in sight.
  void refreshTitleOf(uint32_t dbid);
  void refreshQuestMarks();
  // Deletes the team record of the id; every character that named it
  // loses its team, so that none names a record that is gone.
  void dropTeam(const orvix::kernel::bxMPID& tid);
  // Characters that name the handle lose their team.
  void clearCharactersOf(const orvix::kernel::bxMPID& localTeam);
  // The valid captain member of a team; null when its slot holds none.
  static zephrin::TeamMember* captainOf(zephrin::Team& team);
  // The summons' shared steps: the local team's valid member in the slot,
  // or null with the handler's lines.
  zephrin::TeamMember* summonMember(const char* handler, const char* role, uint8_t slot,
                                    bool& refused);
  // The record of a team in sight for the count and captain messages:
  // null with result -1 (logged under the handler) for an unknown id or
  // record, null with result 0 for the local team.
  zephrin::Team* teamInSight(const msg::Mpid& tid, const char* handler, int& result);
  // The head of the requests.
  uint32_t localDatabaseId() const;
  bool sendVia1053(const std::vector<uint8_t>& bytes);
  bool sendWrapped(const std::vector<uint8_t>& bytes);
  // A summons request of the slot, when the local player has a team and
  // the slot is 0..4 (team_requests.cpp).
  template <class Request>
  void sendSummons(uint8_t slot);

  TeamWorld* world_ = nullptr;
  bool handlersRegistered_ = false;
  std::string pendingInvitee_;
  uint32_t poolSlots_ = 0;
};

}  // namespace cvgame::team
