// The local player's extended data report: once the scripts have loaded
// its "EXTRA" attributes, the character takes its maxima, its current
// values and its regeneration rates from them, the dialogs that show the
// player refresh, and the scripts hear that the player entered the game.
#include <cmath>
#include <cstdint>

#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "zephrin/game_records.h"

namespace client::characters {
namespace {

constexpr const char* kExtra = "EXTRA";
// The scripts' event of a player that entered the game
// (CLIENTEVENT_ENTER_GAME).
constexpr uint32_t kEnterGameEvent = 9;

// The attribute truncated to an integer; a number that is not finite or
// does not fit 32 bits keeps the character's value.
int32_t extraInteger(CClientCharUser& user, const char* key, int32_t kept) {
  const double value = user.getNumberAttributeByName(kExtra, key);
  const double cut = std::isfinite(value) ? std::trunc(value) : value;
  if (std::isfinite(cut) && cut >= INT32_MIN && cut <= INT32_MAX) return static_cast<int32_t>(cut);
  orvix::kernel::LogError(
      "[CClientCharUser::luaExtDataOK] EXTRA %s = %g is no 32-bit integer: %d kept\r\n", key, value,
      kept);
  return kept;
}

}  // namespace

void CClientCharUser::luaExtDataOK() {
  // 1. The maxima, each shown where the player is a target.
  MaxHP = extraInteger(*this, "_nHPMax", MaxHP);
  updateTargetPortrait(MPID, getType());
  updateObj("MaxHP");
  MaxMP = extraInteger(*this, "_nMPMax", MaxMP);
  updateTargetPortrait(MPID, getType());
  MaxEP = extraInteger(*this, "_nEPMax", MaxEP);
  updateTargetPortrait(MPID, getType());
  MaxRage = extraInteger(*this, "_nRageMax", MaxRage);

  // 2. The current values again under the new maxima. The user record
  // holds HP and MP (while there is none, the character's own); rage is
  // the character's.
  const zephrin::PlayerData* record = userDialogs().playerData();
  setHP(record != nullptr ? record->nHP : getHP());
  setMP(record != nullptr ? record->nMP : getMP());
  setEP(extraInteger(*this, "_nEP", getEP()));
  setRage(getRage());

  // 3. The regeneration rates.
  setHPRecover(extraInteger(*this, "_nHPRegen", _nHPRecover));
  setMPRecover(extraInteger(*this, "_nMPRegen", _nMPRecover));
  setEPRecover(extraInteger(*this, "_nEPRegen", _nEPRecover));
  setRageRecover(extraInteger(*this, "_nRageRegen", _nRageRecover));

  // 4. What shows the player: its equipment's look and the dialogs.
  UserDialogs& dialogs = userDialogs();
  dialogs.refreshEquipLook();
  dialogs.refreshEquipDialog();
  dialogs.refreshPetDialog();
  dialogs.refreshSkillBook();

  // 5. The scripts' entry into the game.
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(kEnterGameEvent, 0, 0);
}

}  // namespace client::characters
