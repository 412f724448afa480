// The local player's contact with an NPC: the NPC in contact, entering the
// contact and the tests that may refuse it, and the shop discount.
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"

namespace client::characters {
namespace {

constexpr int32_t kStateStall = 10;
constexpr uint8_t kContactTypeNpc = 0;

bool refuse(const char* key) {
  charKindPoints().showStringHint(key, "");
  return false;
}

}  // namespace

void CClientCharUser::setContactNPC(const orvix::kernel::bxMPID& npc, uint32_t databaseId) {
  _mpidContactNPC = npc;
  _nContactNPCDBID = databaseId;
}

bool CClientCharUser::isContactNPC(const orvix::kernel::bxMPID& npc) {
  if (_mpidContactNPC != npc) return false;
  setState(STATE_DIALOGNPC);
  return true;
}

bool CClientCharUser::beginNPCContact(const orvix::kernel::bxMPID& npc, int32_t state) {
  CClientCharBase* found = characterWorld().LookupChar(npc);
  if (found == nullptr) return false;
  setState(state);
  setContactNPC(npc, found->getDBID());
  _cContactType = kContactTypeNpc;
  return true;
}

bool CClientCharUser::IsCanContactNPC(CClientCharBase* npc) {
  if (npc == nullptr) return false;
  if (_eState == kStateStall) return refuse("FAILED_IN_STATE_STALL");
  if (canDoActionInState(ACTION_CONTACT_NPC) == 1) return refuse("FAILED_STATEERROR_CONTACT");
  if (getAttackable(static_cast<int32_t>(npc->getFaction()))) return refuse("FAILED_ENEMY_CONTACT");
  if (npc->_bBattling != 0) return refuse("FAILED_CONTACT_TARGETINBATTLE");
  return true;
}

}  // namespace client::characters
