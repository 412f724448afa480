// The local player's contact with an NPC: the NPC in contact with its
// events and dialogs, entering and ending the contact with its requests,
// the reach of a contact and the tests that may refuse it.
#include <cmath>

#include "base/user_requests.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "script/event_dispatcher.h"

namespace client::characters {
namespace {

constexpr int32_t kStateStall = 10;
constexpr uint8_t kContactTypeNpc = 0;
constexpr uint32_t CUSTOMEVENT_CONTACT_OVER = 52;
constexpr uint32_t CUSTOMEVENT_CONTACT_START = 53;
constexpr uint16_t kContactOverRequest = 254;
constexpr uint16_t kContactRequest = 246;
// A contact reaches this far past the NPC's contact distance; a vehicle
// is reached this much inside its own.
constexpr float kContactMargin = 0.5f;

// Shows the hint and returns false, so a test can refuse and give its reason in one return
// statement.
bool refuse(const char* key) {
  charKindPoints().showStringHint(key, "");
  return false;
}

// An empty id gives null without a lookup, so "no contact" and "NPC not in view" look the same to
// the callers.
CClientCharBase* npcInView(const orvix::kernel::bxMPID& id) {
  if (id == orvix::kernel::bxMPID{}) return nullptr;
  return characterWorld().lookupCharByType(kEntityNpc, id);
}

// Compares squares, which spares the root; the border itself counts as within. The sign of reach
// is lost in the squaring, so callers must not pass a negative one.
bool withinSquared(const CClientCharBase& a, const CClientCharBase& b, float reach) {
  const float dx = a._vPosition.x - b._vPosition.x;
  const float dy = a._vPosition.y - b._vPosition.y;
  const float dz = a._vPosition.z - b._vPosition.z;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

}  // namespace

// Every change of the contact passes through here. An id whose NPC is not in view is still stored,
// but takes the same branch as an empty one: the over event and closed service dialogs.
void CClientCharUser::setContactNPC(const orvix::kernel::bxMPID& npc, uint32_t databaseId) {
  CClientCharBase* next = npcInView(npc);
  // Must be looked up before the new id overwrites the old one, or the previous NPC would never
  // turn back.
  CClientCharBase* current = npcInView(_mpidContactNPC);
  // Setting the same NPC again leaves its facing alone, yet the start event and the portrait below
  // are repeated.
  if (next != current) {
    if (next != nullptr) next->faceCharacterTemporarily(this);
    if (current != nullptr) current->restoreFacing();
  }
  _mpidContactNPC = npc;
  _nContactNPCDBID = databaseId;
  if (next != nullptr) {
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(
        CUSTOMEVENT_CONTACT_START, static_cast<int32_t>(npc.key), static_cast<int32_t>(npc.index));
    userDialogs().setNpcPortrait(*next);
  } else {
    orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_CONTACT_OVER, 0, 0);
    userDialogs().closeNpcServiceDialogs();
  }
}

// More than a test: a match also puts the player into the dialog state.
bool CClientCharUser::isContactNPC(const orvix::kernel::bxMPID& npc) {
  if (_mpidContactNPC != npc) return false;
  setState(STATE_DIALOGNPC);
  return true;
}

bool CClientCharUser::beginNPCContact(const orvix::kernel::bxMPID& npc, int32_t state) {
  // The lookup comes first, so a missing NPC leaves state, contact type and current contact
  // untouched.
  CClientCharBase* found = npcInView(npc);
  if (found == nullptr) return false;
  setState(state);
  _cContactType = kContactTypeNpc;
  setContactNPC(npc, found->getDBID());
  return true;
}

bool CClientCharUser::enterNPCDialog(const orvix::kernel::bxMPID& npc) {
  if (npc != _mpidContactNPC) return false;
  setState(STATE_DIALOGNPC);
  // The contact stays with the same NPC, but its stored database id becomes 0.
  setContactNPC(npc, 0);
  return true;
}

void CClientCharUser::npcContactOver() {
  // Without a contact nothing is sent, so a second call in a row does nothing.
  if (_mpidContactNPC == orvix::kernel::bxMPID{}) return;
  UserRequest request(kContactOverRequest);
  // The request needs the id that setContactNPC clears below, so it has to go first.
  request.mpid(_mpidContactNPC);
  request.send();
  setContactNPC(orvix::kernel::bxMPID{}, 0);
}

void CClientCharUser::sendContactRequest(const orvix::kernel::bxMPID& npc, uint8_t choice) {
  UserRequest request(kContactRequest);
  request.mpid(npc);
  request.u8(choice);
  request.u8(0);
  request.send();
}

bool CClientCharUser::contactNPC(const orvix::kernel::bxMPID& npc, uint8_t choice) {
  // The player stops even when the NPC turns out not to be in view and no request follows.
  StopMove();
  if (!beginNPCContact(npc, STATE_DIALOGNPC)) return false;
  sendContactRequest(npc, choice);
  return true;
}

// The first failing test decides the hint shown; a null NPC is refused without one.
bool CClientCharUser::IsCanContactNPC(CClientCharBase* npc) {
  if (npc == nullptr) return false;
  const int32_t type = GetCharType();
  if ((type == CHARTYPE_PLAYER || type == CHARTYPE_USER) && _eState == kStateStall)
    return refuse("FAILED_IN_STATE_STALL");
  if (canDoActionInState(ACTION_CONTACT_NPC) == 1) return refuse("FAILED_STATEERROR_CONTACT");
  if (getAttackable(static_cast<int32_t>(npc->getFaction()))) return refuse("FAILED_ENEMY_CONTACT");
  if (npc->_bBattling != 0) return refuse("FAILED_CONTACT_TARGETINBATTLE");
  return true;
}

bool CClientCharUser::canContactByDistance(const orvix::kernel::bxMPID& id, int32_t entityType) {
  if (entityType == kEntityNpc || entityType == kEntityCorpse) {
    // The cast turns both a failed lookup and a character of another class into null.
    auto* npc = dynamic_cast<CClientCharNPC*>(
        characterWorld().lookupCharByType(static_cast<uint8_t>(entityType), id));
    if (npc == nullptr) return false;
    // With a contact distance of 3 the reach is 3.5, so squared distances up to 12.25 pass.
    return withinSquared(*this, *npc, static_cast<float>(npc->getContactDis()) + kContactMargin);
  }
  if (entityType == kEntityVehicle) {
    CClientCharBase* vehicle = characterWorld().lookupCharByType(kEntityVehicle, id);
    if (vehicle == nullptr) return false;
    const float squared = characterWorld().vehicleContactDisSq(*vehicle);
    if (!std::isfinite(squared) || squared <= 0.0f) return false;
    // A squared distance of 16 gives 4 - 0.5 = 3.5. One of 0.16 gives -0.1, which the next line
    // must reject before withinSquared squares it.
    const float reach = std::sqrt(squared) - kContactMargin;
    return reach >= 0.0f && withinSquared(*this, *vehicle, reach);
  }
  return false;
}

}  // namespace client::characters
