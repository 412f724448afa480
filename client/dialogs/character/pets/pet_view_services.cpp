// The pet page's services: the installed functions, else the equipment
// dialog's user record, the running game's local player and the clocks.
#include "client/dialogs/character/pet_view_services.h"

#include <utility>

#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/game/world/game.h"
#include "orvix/kernel/clock.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {
namespace {

// Answers the pet page's questions about the player, the page lock and the time. Each function
// first tries the installed service and otherwise asks the running game: the equipment dialog, the
// local player or a clock. Missing game objects mostly give 0 or false. The set sits in a
// function-local static, created at first use.
PetViewServices& installed() {
  static PetViewServices services;
  return services;
}

// Null until the equipment dialog exists; level and money then read as 0.
const zephrin::PlayerData* userRecord() {
  CDlgEquip* equip = CDlgEquip::existing();
  return equip != nullptr ? equip->getUserProperty() : nullptr;
}

}  // namespace

// Replaces the whole set, so a function left empty returns to its fallback instead of keeping the
// earlier one.
void SetPetViewServices(PetViewServices services) { installed() = std::move(services); }

namespace pet_view {

// The lowest of the three bits wins when several are set: 0x60 gives 1. Other bits are ignored.
int32_t ClassNumber(int32_t classes) {
  if ((classes & 0x20) != 0) return 1;
  if ((classes & 0x40) != 0) return 2;
  if ((classes & 0x80) != 0) return 3;
  return 0;
}

int32_t PlayerLevel() {
  if (installed().playerLevel) return installed().playerLevel();
  const zephrin::PlayerData* record = userRecord();
  return record != nullptr ? record->Level : 0;
}

int32_t PlayerClass() {
  if (installed().playerClass) return installed().playerClass();
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  return user != nullptr ? ClassNumber(user->getClasses()) : 0;
}

uint32_t PlayerMoney() {
  if (installed().playerMoney) return installed().playerMoney();
  const zephrin::PlayerData* record = userRecord();
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

bool PageUnlocked() {
  if (installed().pageUnlocked) return installed().pageUnlocked();
  const CDlgEquip* equip = CDlgEquip::existing();
  return equip != nullptr && equip->isPetDlgUnlocked();
}

bool UnlockPage() {
  if (installed().unlockPage) return installed().unlockPage();
  return CDlgEquip::Instance()->unlockPetDlg();
}

void PortraitPetButton(bool enabled) {
  // There is no fallback here: without an installed function the call does nothing.
  if (installed().portraitPetButton) installed().portraitPetButton(enabled);
}

int64_t ServerTime() {
  if (installed().serverTime) return installed().serverTime();
  return zephrin::getServerTime();
}

uint32_t Tick() {
  if (installed().tick) return installed().tick();
  return orvix::kernel::GetTickMs();
}

}  // namespace pet_view
}  // namespace client::dialogs
