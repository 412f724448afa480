// The client's team manager: its pool sized from the configuration, the
// lookups of the local player's team and the shared steps of its parts.
#include "client/game/team/team_manager_client.h"

#include "client/game/net/client_net_io.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"

namespace cvgame::team {

using orvix::kernel::bxMPID;

// Ties the team records to the local player and the world, and gives the other parts of the
// manager their common lookups and clean-up steps. A team has two ids: the one in messages, and a
// local handle found through _mapTeamLocal, which characters carry and getTeam takes. An empty
// bxMPID means no team throughout. The world may be absent, and most lookups then answer null,
// empty or 0.
TeamManager_Client::TeamManager_Client()
    : TeamManager_Client(orvix::kernel::CoreConfig::instance()) {}

TeamManager_Client::TeamManager_Client(const orvix::kernel::CoreConfig& config) {
  poolSlots_ = _Pool.sizing(TeamCount(config));
}

TeamManager_Client::~TeamManager_Client() {
  // The world is told first, then the handler is withdrawn, because the registered handler holds
  // this object's pointer and must not outlive it.
  if (world_ != nullptr) world_->managerGone();
  if (handlersRegistered_) registerHandlers(false);
}

// A configured 50 gives 50, and -3 gives 0. The sign is tested before the cast, since -3 as
// uint32_t would be 4294967293.
uint32_t TeamManager_Client::TeamCount(const orvix::kernel::CoreConfig& config) {
  int32_t count = 0;
  if (!config.tryGetIntegerVar("MAX-TEAM-COUNT", &count)) {
    orvix::kernel::LogWarn(
        "[TeamManager_Client::TeamManager_Client] %s no MAX-TEAM-COUNT. use 32 default.\r\n",
        config.fileName().c_str());
    return kDefaultTeamCount;
  }
  // The count only sizes the first blocks: the pool grows when full, so
  // 0 (or less) starts it empty.
  return count > 0 ? static_cast<uint32_t>(count) : 0;
}

bxMPID TeamManager_Client::localHandle(const bxMPID& tid) const {
  const auto entry = _mapTeamLocal.find(tid);
  return entry != _mapTeamLocal.end() ? entry->second : bxMPID{};
}

TeamCharacter* TeamManager_Client::localPlayer() const {
  return world_ != nullptr ? world_->localPlayer() : nullptr;
}

// world_ needs no test of its own here: localPlayer returns a character only when there is a
// world.
bxMPID TeamManager_Client::localPlayerTeam() const {
  TeamCharacter* user = localPlayer();
  return user != nullptr ? world_->teamLocal(*user) : bxMPID{};
}

bool TeamManager_Client::isLocalTeam(const bxMPID& localTeam) const {
  // The first test matters because an unknown team and a player without a team both yield the
  // empty id, and those two would compare equal.
  return localTeam != bxMPID{} && localTeam == localPlayerTeam();
}

zephrin::Team* TeamManager_Client::localTeam() {
  const bxMPID handle = localPlayerTeam();
  return handle != bxMPID{} ? getTeam(handle) : nullptr;
}

bool TeamManager_Client::localPlayerIsCaptain() {
  zephrin::Team* team = localTeam();
  if (team == nullptr) return false;
  // A team from localTeam implies a world and a local player, so both can be dereferenced. The
  // range test below rejects an index that is no member slot.
  const uint8_t index = world_->teamIndex(*localPlayer());
  return index < zephrin::kMaxTeamMemberCount && index == team->_cCaptain;
}

// Needs a world. The title is refreshed after setTeam, so that it is built from the cleared state.
void TeamManager_Client::clearCharacterTeam(TeamCharacter& player) {
  world_->setTeam(player, bxMPID{}, zephrin::kInvalidTeamIndex);
  world_->refreshTitle(player);
}

void TeamManager_Client::refreshTitleOf(uint32_t dbid) {
  if (world_ == nullptr) return;
  if (TeamCharacter* player = world_->playerByDBID(dbid)) world_->refreshTitle(*player);
}

void TeamManager_Client::refreshQuestMarks() {
  if (world_ != nullptr) world_->refreshQuestMarks();
}

void TeamManager_Client::clearCharactersOf(const bxMPID& localTeam) {
  // An empty handle would match every character that has no team, so it ends the call here.
  if (world_ == nullptr || localTeam == bxMPID{}) return;
  world_->forEachPlayer([&](TeamCharacter& player) {
    if (world_->teamLocal(player) == localTeam) clearCharacterTeam(player);
  });
}

void TeamManager_Client::dropTeam(const bxMPID& tid) {
  // The handle is read before removeTeam, because the id's entry goes with the record and
  // clearCharactersOf still needs the handle.
  const bxMPID handle = localHandle(tid);
  removeTeam(tid);
  clearCharactersOf(handle);
}

zephrin::TeamMember* TeamManager_Client::captainOf(zephrin::Team& team) {
  return team.getMember(team._cCaptain);
}

uint32_t TeamManager_Client::localDatabaseId() const {
  TeamCharacter* user = localPlayer();
  // Callers that compare ids also test localPlayer, since 0 here stands for no player.
  return user != nullptr ? world_->databaseId(*user) : 0;
}

bool TeamManager_Client::sendVia1053(const std::vector<uint8_t>& bytes) {
  net::CClientNetIO* connection = world_ != nullptr ? world_->connection() : nullptr;
  return connection != nullptr &&
         connection->SendVia1053(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
}

bool TeamManager_Client::sendWrapped(const std::vector<uint8_t>& bytes) {
  net::CClientNetIO* connection = world_ != nullptr ? world_->connection() : nullptr;
  return connection != nullptr &&
         connection->SendWrapped(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
}

}  // namespace cvgame::team
