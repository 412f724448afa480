// Players' pets: shown, hidden, moved, ridden and renamed by the server;
// and the rule that decides whether other players and their pets are
// drawn and whether their names show.
#include <cstdint>
#include <string>

#include "client/characters/char_kind_points.h"
#include "client/characters/char_teams.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::charKindPoints;
using orvix::kernel::LogInfo;

namespace {

// The user's option bits: the names of its own character and pets, and
// those of other players and their pets.
constexpr int32_t kOwnNamesBit = 3;
constexpr int32_t kOtherNamesBit = 5;
// The pet dialog's position of no pet shown.
constexpr int64_t kNoPetShown = 127;

orvix::math::Vector3f vector(const float (&values)[3]) {
  return orvix::math::Vector3f(values[0], values[1], values[2]);
}

// All three components must pass. The handlers ask this before they look up the owner, so a bad
// offset changes nothing.
bool isWorldOffset(const float (&values)[3]) {
  return isWorldCoordinate(values[0]) && isWorldCoordinate(values[1]) &&
         isWorldCoordinate(values[2]);
}

// Either slot may be empty, so callers must check the result for null.
CClientCharBase* petOf(const CClientCharBase& owner, bool second) {
  return second ? static_cast<CClientCharBase*>(owner.getSecondPet()) : owner.GetPetShow();
}

// The pet dialog's value of a position and a slot.
int64_t shownPetValue(int64_t position, bool second) {
  // The low byte carries the position and bit 8 the slot. Position 5 in the second slot gives 5 +
  // 256 = 261; kNoPetShown gives 127 for the first slot and 383 for the second.
  return (position & 0xFF) | (second ? 0x100 : 0);
}

}  // namespace

int CGame::OnA2CPlayerPetShow(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PetShow shown;
  if (cvgame::msg::decode(message, length, shown) < 0) return -1;
  // A bad offset is refused with -1, while an owner who is not in view, below, is only logged and
  // returns 0.
  if (!isWorldOffset(shown.offset)) {
    LogInfo("[CGame::OnA2CPlayerPetShow] bad offset\r\n");
    return -1;
  }
  CClientCharPlayer* owner = LookupPlayer(toMpid(shown.owner));
  if (owner == nullptr) {
    LogInfo("[CGame::OnA2CPlayerPetShow]: 找不到玩家 \r\n");
    return 0;
  }
  const zephrin::MobBaseInfo& mob = cvdata::CMobDB::instance().getMobInfo(shown.monsterId);
  // This message has no field for the slot; it follows from the position. The cancel and move
  // messages carry the slot themselves.
  const bool second = cvgame::msg::isSecondPetPosition(shown.position);
  const std::string name = shown.nameText();
  owner->showPet(&mob, shown.valueA, shown.valueB, shown.valueC, owner->getDBID(), name.c_str(),
                 m_lpNodePet.get(), second, shown.valueD);
  // The pet is fetched again after showPet and may be null; then there is nothing to place.
  if (CClientCharBase* pet = petOf(*owner, second)) {
    // The offset is stored before placePetShow, so the pet is placed with the new one.
    owner->setPetFollowOffset(vector(shown.offset), second);
    owner->placePetShow(second);
    // The user's own pet is shown with its name at once. Another player's pet follows its owner's
    // visibility, and its name needs both the setting that shows other players and their names
    // option.
    if (owner == m_pUser)
      pet->setPetShowVisible(true, 1);
    else
      pet->setPetShowVisible(
          owner->_bVisible != 0,
          m_bShowOtherPlayer != 0 && charKindPoints().displayOption(kOtherNamesBit));
  }
  // Only the user's pets matter to the dialog, and it is told even when no pet came of showPet.
  if (owner == m_pUser && services_.points != nullptr)
    services_.points->dialogs.call("CDlgPet", "setShownPet", shownPetValue(shown.position, second));
  return 0;
}

int CGame::OnA2CPetShowCancel(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PetShowCancel cancel;
  if (cvgame::msg::decode(message, length, cancel) < 0) return -1;
  CClientCharPlayer* owner = LookupPlayer(toMpid(cancel.owner));
  if (owner == nullptr) {
    LogInfo("[CGame::OnA2CPetShowCancel]: 找不到玩家 \r\n");
    return 0;
  }
  const bool second = cancel.second != 0;
  owner->HidePetShow(static_cast<int32_t>(owner->getDBID()), second);
  // The dialog learns of the empty slot through kNoPetShown, packed with the same slot bit as a
  // shown pet.
  if (owner == m_pUser && services_.points != nullptr)
    services_.points->dialogs.call("CDlgPet", "setShownPet", shownPetValue(kNoPetShown, second));
  return 0;
}

int CGame::OnA2CPetMove(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PetMove move;
  if (cvgame::msg::decode(message, length, move) < 0) return -1;
  if (!isWorldOffset(move.offset)) {
    LogInfo("[CGame::OnA2CPetMove] bad offset\r\n");
    return -1;
  }
  CClientCharPlayer* owner = LookupPlayer(toMpid(move.owner));
  if (owner == nullptr) {
    LogInfo("[CGame::OnA2CPetMove]: 打不到玩家 \r\n");
    return 0;
  }
  const bool second = move.second != 0;
  // Mode 1 only stores a new follow offset. Any other mode makes the pet play action 1, and only
  // while the owner stands still, so a pet following a moving owner is not interrupted.
  if (move.mode == 1) {
    owner->setPetFollowOffset(vector(move.offset), second);
    return 0;
  }
  CClientCharBase* pet = petOf(*owner, second);
  if (pet != nullptr && !owner->isMoving()) pet->setAction(1, 1);
  return 0;
}

int CGame::OnA2CPetRide(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PetRide ride;
  if (cvgame::msg::decode(message, length, ride) < 0) return -1;
  if (LookupPlayer(toMpid(ride.owner)) == nullptr)
    LogInfo("[CGame::OnA2CPetRide]: 找不到玩家 \r\n");
  return 0;
}

int CGame::OnA2CPetRideCancel(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PetRideCancel ride;
  if (cvgame::msg::decode(message, length, ride) < 0) return -1;
  if (LookupPlayer(toMpid(ride.owner)) == nullptr)
    LogInfo("[CGame::OnA2CPetRideCancel]: 找不到玩家 \r\n");
  return 0;
}

int CGame::OnA2CPetNameChange(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::PetNameChange change;
  if (cvgame::msg::decode(message, length, change) < 0) return -1;
  CClientCharPlayer* owner = LookupPlayer(toMpid(change.owner));
  if (owner == nullptr) {
    LogInfo("[CGame::OnA2CPetNameChange]: 找不到玩家 \r\n");
    return 0;
  }
  const bool second = cvgame::msg::isSecondPetPosition(change.position);
  CClientCharBase* pet = petOf(*owner, second);
  // Another player's pet has no dialog to agree with, so it is renamed directly.
  if (owner != m_pUser) {
    if (pet != nullptr) pet->setName(change.name.c_str());
    return 0;
  }
  GamePoints* points = services_.points;
  // The callback stands in for the dialog call: when it is set, the dialog's own
  // OnA2CPetNameChange is not called from here.
  if (services_.petNameChange)
    services_.petNameChange(change.position, change.name);
  else if (points != nullptr)
    points->dialogs.call("CDlgPet", "OnA2CPetNameChange", change.position);
  // The user's pet takes the name when it is the one the dialog shows in
  // that slot.
  const int64_t dialogShows =
      points != nullptr ? points->dialogs.call("CDlgPet", "shownPet", second ? 1 : 0) : -1;
  if (pet != nullptr && dialogShows == change.position) pet->setName(change.name.c_str());
  return 0;
}

// With playerForm the rule covers the character and both pets; without it only the pets are
// touched, and the player stays as it was.
void CGame::applyVisibility(CClientCharBase* player, bool playerForm) {
  if (player == nullptr) return;
  CClientCharBase* const pets[] = {player->GetPetShow(), player->getSecondPet()};
  // The user's character and pets are shown whatever the settings say; the option decides only
  // about their names.
  if (player == m_pUser) {
    const int32_t names = charKindPoints().displayOption(kOwnNamesBit) ? 1 : 0;
    if (playerForm) player->setPetShowVisible(true, names);
    for (CClientCharBase* pet : pets)
      if (pet != nullptr) pet->setPetShowVisible(true, names);
    return;
  }
  // Each form has its own setting, so other players can be shown while their pets are hidden.
  const bool option = (playerForm ? m_bShowOtherPlayer : m_bShowOtherPet) != 0;
  const zephrin::Team* team = m_pUser != nullptr ? client::characters::charTeam(*m_pUser) : nullptr;
  // Any one of three reasons is enough: the setting, sharing the user's team, or state flags of at
  // least 1. With the setting off, a teammate is still shown. The null check keeps two characters
  // without a team from counting as teammates.
  const bool shown = option || (team != nullptr && client::characters::charTeam(*player) == team) ||
                     player->getStateFlags() >= 1;
  // A name never shows without its model: when shown is false this is 0, whatever the option says.
  const int32_t names = shown && charKindPoints().displayOption(kOtherNamesBit) ? 1 : 0;
  if (playerForm) player->setPetShowVisible(shown, names);
  for (CClientCharBase* pet : pets)
    if (pet != nullptr) pet->setPetShowVisible(shown, names);
  // The stall look and team title belong to the player itself, so a change to the pets alone
  // leaves them.
  if (playerForm) {
    player->refreshStallLook();
    player->updateTeamTitle();
  }
}

void CGame::updatePlayerVisibility(CClientCharBase* player) { applyVisibility(player, true); }

void CGame::updatePetVisibility(CClientCharBase* player) { applyVisibility(player, false); }

void CGame::setShowOtherPet(bool show) {
  // Setting the same value again does nothing, so the tip is not repeated and the players are not
  // gone through.
  if (static_cast<uint8_t>(show) == m_bShowOtherPet) return;
  // Stored before the loop, because applyVisibility reads this member for every player.
  m_bShowOtherPet = show ? 1 : 0;
  if (!show && services_.points != nullptr)
    services_.points->dialogs.call("StringRes", "TIP_HIDE_OTHERPET");
  for (auto& [id, player] : m_mapPlayer) updatePetVisibility(player);
}

}  // namespace cvgame::world
