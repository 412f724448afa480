// The conversation with an NPC: opening and renewing it with its dialog
// text and request 246, the text shown for the contact, the server's end
// of it, and an NPC's actions and coma.
#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/text_format.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

using client::characters::CClientCharNPC;
using client::characters::STATE_DIALOGNPC;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::math::Vector3f;

// The same number as the NPCTYPE_FLY_POINT case of serviceKey; the two must stay equal.
constexpr uint32_t kFlyPointNpc = 25;
// Values of the user's _cContactType. LuaNPCDialog picks its lookup by them and refuses any other
// value.
constexpr uint8_t kContactNpc = 0;
constexpr uint8_t kContactItem = 1;
constexpr uint32_t kItemPortraitLook = 2000;
// A point of an NPC's action closer than this keeps the NPC where it is.
constexpr float kKeepDistanceSq = 0.25f;

// NPC types whose conversation is the scripts' alone: no service line.
bool scriptedType(uint32_t type) { return type == 2 || type == 40; }

// The service line's key of an NPC type; null for none.
const char* serviceKey(uint32_t type) {
  // Types 12 and 14 share the normal trade line, 13 and 15 the weapon trade line. repairButtons in
  // the shop code splits the same four types the same way, so a new trade type needs a place in
  // both.
  switch (type) {
    case 3: return "NPCTYPE_BANK";
    case 4: return "NPCTYPE_BOX";
    case 8: return "NPCTYPE_GATEPOINT";
    case 12:
    case 14: return "NPCTYPE_NORMALTRADE";
    case 13:
    case 15: return "NPCTYPE_WEAPONTRADE";
    case 16: return "NPCTYPE_GAMBLE";
    case 18: return "NPCTYPE_ITEM";
    case 19: return "NPCTYPE_PET";
    case 20: return "NPCTYPE_GUILD";
    case 21: return "NPCTYPE_TEACHSKILL";
    case 22: return "NPCTYPE_TEACHRECIPE";
    case 25: return "NPCTYPE_FLY_POINT";
    case 26: return "NPCTYPE_HOTEL_BOSS";
    case 30: return "NPCTYPE_GUILD_BUILDING";
    case 31: return "NPCTYPE_GUILDFIELD_DOOR";
    case 32: return "NPCTYPE_GUILDMINE_DOOR";
    case 39: return "NPCTYPE_BATTLEFIELD";
    default: return nullptr;
  }
}

// "FLY_POINT.flyPointActive"(id) when the scripts have it.
void callFlyPointActive(int32_t id) {
  orvix::script::ScriptCall("FLY_POINT::flyPointActive", [id](lua_State* L) {
    // A missing table or function ends the call quietly. The count given to callPushed must match
    // the number of values pushed after the function.
    if (!pushTableFunction(L, "FLY_POINT", "flyPointActive")) return;
    lua_pushnumber(L, id);
    callPushed(L, 1);
  });
}

Vector3f vector(const float (&values)[3]) { return Vector3f(values[0], values[1], values[2]); }
// A point sent as x, z, y.
Vector3f fromXZY(const float (&values)[3]) { return Vector3f(values[0], values[2], values[1]); }

bool worldPoint(const float (&values)[3]) {
  return isWorldCoordinate(values[0]) && isWorldCoordinate(values[1]) &&
         isWorldCoordinate(values[2]);
}

}  // namespace

// Returns 1 when the NPC is already the contact or the user has been sent walking to it. It
// returns 0 both when there is no NPC or user and after the dialog was tried on the spot; the
// outcome of that try is not passed on.
int32_t CGame::NPCContact(CClientCharNPC* npc, bool argument) {
  if (npc == nullptr || m_pUser == nullptr) return 0;
  if (m_pUser->getCurrContactNPCMPID() == npc->MPID) return 1;
  // Out of reach, the user walks first and the contact is left to moveToEntityAndContact. In
  // reach, the dialog opens directly and is not a renewal.
  if (!m_pUser->canContactByDistance(npc->MPID, ENTITY_NPC)) {
    m_pUser->moveToEntityAndContact(npc, ENTITY_NPC, argument ? 1 : 0);
    return 1;
  }
  clickNPCSelectDialog(npc->MPID, false);
  return 0;
}

// Builds the text in three parts: the greeting, a service line for types that are not scripted,
// and whatever the task scripts add. For type 3 that is "|c0|", the greeting, "|c7||s1|", the
// NPCTYPE_BANK text, "|" and a line break, then the task text.
std::string CGame::npcDialogText(CClientCharNPC& npc) {
  const uint32_t type = npc.getNPCType();
  std::string text = "|c0|" + dialogPort().getNPCHello(npc.getDBID());
  if (!scriptedType(type)) {
    const char* key = serviceKey(type);
    if (type == kFlyPointNpc) {
      // The ids of the NPC table are signed, so a database id above INT32_MAX is not looked up.
      // Without a record the fly point is 0.
      const zephrin::NPC_In_Map* record =
          npc.getDBID() <= INT32_MAX ? GetNPCInfo(static_cast<int32_t>(npc.getDBID())) : nullptr;
      const int32_t flyPoint = record != nullptr ? record->nValue2 : 0;
      // A fly point the user has not activated is handed to the scripts, and its service text is
      // dropped. The markup of the line still goes in, with nothing between its marks.
      if (m_pUser == nullptr || !m_pUser->isFlyPointActive(flyPoint)) {
        callFlyPointActive(flyPoint);
        key = nullptr;
      }
    }
    text += "|c7||s1|";
    if (key != nullptr) text += notices().text(key);
    text += "|\n";
  }
  std::string extra;
  // The task scripts run here, while the text is built; their output counts only when they report
  // true.
  if (cvbind::luaTaskonNPCClick(static_cast<int>(npc.getDBID()), extra)) text += extra;
  return text;
}

// Ends in one of two ways. Service NPCs without a script contact just send the contact message;
// the others get their text built, the contact begun, the request sent and the dialog shown. False
// means that no contact was made or renewed.
bool CGame::clickNPCSelectDialog(const bxMPID& id, bool renew) {
  if (m_pUser == nullptr) return false;
  m_pUser->StopMove();
  if (dialogPort().stallShown()) dialogPort().hideStall();
  auto* npc = dynamic_cast<CClientCharNPC*>(LookupNPC(id));
  if (npc == nullptr) {
    LogError("[CGame::clickNPCSelectDialog]: NPC not find! \r\n");
    return false;
  }
  m_pUser->faceToPos(npc);
  // A renewal is valid only for the NPC already in contact and while the user is still in the
  // dialog state. It skips IsCanContactNPC, which judges new contacts.
  if (renew) {
    if (m_pUser->getCurrContactNPCMPID() != id || m_pUser->_eState != STATE_DIALOGNPC) {
      LogInfo(
          "[CGame::clickNPCSelectDialog]: Renew dialog, but contact NPC not last one! or player "
          "state not STATE_DIALOGNPC! \r\n");
      return false;
    }
  } else if (!m_pUser->IsCanContactNPC(npc)) {
    LogInfo("[CGame::clickNPCSelectDialog]: IsCanContactNPC() return false! \r\n");
    return false;
  }
  const uint32_t type = npc->getNPCType();
  // Type 0 and the scripted types go on to the dialog below at once; for the rest the scripts are
  // asked whether they handle this NPC.
  if (type != 0 && !scriptedType(type) &&
      !cvbind::luaIsNPCLuaContact(static_cast<int>(npc->getDBID()))) {
    m_pUser->ChangeSendNPCCOnMSG(id, renew ? 1 : 0);
    return true;
  }
  const std::string text = npcDialogText(*npc);
  m_pUser->StopMove();
  // The contact must stand before LuaNPCDialog runs, since that reads the contact type and the
  // contact's id from the user. If it cannot begin, no request is sent either.
  if (!m_pUser->beginNPCContact(id, STATE_DIALOGNPC)) return false;
  cvgame::msg::Bytes request;
  cvgame::msg::encode(cvgame::msg::NpcConversation{.npc = {{id.key, id.index}},
                                                   .renew = static_cast<uint8_t>(renew ? 1 : 0)},
                      request);
  sendRequest(request.data(), static_cast<uint32_t>(request.size()));
  LuaNPCDialog(npc->getDBID(), text);
  return true;
}

// The meaning of id depends on the contact type: the database id of the NPC for an NPC contact, an
// item id for an item contact. The text is shown only if it fits the contact the user has now.
bool CGame::LuaNPCDialog(uint32_t id, const std::string& text) {
  if (m_pUser == nullptr) return false;
  GameDialogPort& port = dialogPort();
  const uint8_t contact = m_pUser->_cContactType;
  if (contact == kContactNpc) {
    CClientCharBase* npc = LookupNPC(m_pUser->getCurrContactNPCMPID());
    if (npc == nullptr) {
      m_pUser->setContactNPC(bxMPID{}, 0);
      LogInfo("[CGame::LuaNPCDialog]: player not contact npc! \r\n");
      return false;
    }
    // Text for another NPC than the one in contact is refused, and the contact is cleared as it is
    // when the NPC has left the world. Scripts must therefore pass the id of the current contact.
    if (npc->getDBID() != id) {
      m_pUser->setContactNPC(bxMPID{}, 0);
      LogInfo("[CGame::LuaNPCDialog]: player contact npc(%d) != lua return npc(%d)! \r\n",
              static_cast<int>(npc->getDBID()), static_cast<int>(id));
      return false;
    }
    port.showNpcDialog();
    port.SetName(cvdata::FormatText(notices().text("NPC_DIALOG_NAME").c_str(), {npc->Name}));
    port.SetDlgContent(text);
    return true;
  }
  if (contact == kContactItem) {
    port.showNpcDialog();
    // An unknown item names the default record's name.
    port.SetName(
        cvdata::FormatText(notices().text("NPC_DIALOG_NAME").c_str(), {notices().itemName(id)}));
    port.SetPortraitByLookID(kItemPortraitLook);
    port.SetDlgContent(text);
    return true;
  }
  LogInfo("[CGame::LuaNPCDialog]: contact type(%d) error! \r\n", static_cast<int>(contact));
  return false;
}

int CGame::OnA2CNPCDialogClose(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcDialogClose close;
  if (cvgame::msg::decode(message, length, close) < 0) return -1;
  // A close for an NPC that is no longer the contact is ignored, so a late message cannot shut the
  // dialog of the next one. It still returns 0.
  if (m_pUser != nullptr && m_pUser->getCurrContactNPCMPID() == toMpid(close.npc))
    dialogPort().closeNpcDialog();
  return 0;
}

// Returns -1 for a message that is refused, 1 for an NPC not in view, and 0 otherwise, also for a
// kind the switch does not know.
int CGame::OnA2CNPCAction(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcAction act;
  if (cvgame::msg::decode(message, length, act) < 0) return -1;
  const bool walks = act.kind == 1 || act.kind == 2;
  // Only the values that the kind uses are checked: kinds 1 and 2 need speed, target and position,
  // kind 4 a direction, kind 5 a position and a direction. A kind that starts to use another value
  // must be added here.
  if ((walks && (!isWorldCoordinate(act.speed) || !worldPoint(act.target))) ||
      ((walks || act.kind == 5) && !worldPoint(act.position)) ||
      ((act.kind == 4 || act.kind == 5) && !worldPoint(act.direction))) {
    LogInfo("[CGame::OnA2CNPCAction] a value that is not finite or beyond the world refused\r\n");
    return -1;
  }
  CClientCharBase* npc = LookupNPC(toMpid(act.npc));
  if (npc == nullptr) return 1;
  // Puts the NPC on the ground under the point when a ground service is set, then moves it only if
  // it is off by more than 0.5, as the limit is squared. A gap of 0.4 gives 0.16 and is left
  // alone, which avoids small jumps; 0.6 gives 0.36 and is corrected.
  auto placeAt = [&](const float(&point)[3]) {
    Vector3f at = fromXZY(point);
    if (services_.ground) at = services_.ground(at);
    if (npc->getDistanceSq(at) > kKeepDistanceSq) npc->setPosition(at);
  };
  switch (act.kind) {
    case 0: npc->setActionFromServer(act.action); break;
    case 1:
    case 2:
      // Kind 1 sets move mode 1 and kind 2 mode 0. Mode, place and speed are settled before
      // moveToPos starts the walk from them.
      npc->setMoveMode(act.kind == 1 ? 1 : 0);
      placeAt(act.position);
      npc->setMoveSpeed(act.speed, 1);
      npc->moveToPos(fromXZY(act.target), false, 0.0f);
      break;
    case 3:
      dialogPort().npcSays(*npc,
                           dialogPort().getNPCHelloS(npc->getDBID(), act.speech[0], act.speech[1]));
      break;
    case 4: {
      // This direction is read as x, y, z, while kind 5 reads its own as x, z, y. It is added to
      // the NPC's place because turnToPos wants a point to look at: at (10, 0, 5) with direction
      // (1, 0, 0) the NPC turns to (11, 0, 5).
      const Vector3f direction = vector(act.direction);
      npc->turnToPos(Vector3f(npc->_vPosition.x + direction.x, npc->_vPosition.y + direction.y,
                              npc->_vPosition.z + direction.z));
      break;
    }
    case 5:
      placeAt(act.position);
      // The NPC stops after it was placed, then faces the user if it is the one in contact; the
      // direction sent counts for everyone else.
      npc->StopMove();
      if (m_pUser != nullptr && m_pUser->_nContactNPCDBID == npc->getDBID())
        npc->faceToPos(m_pUser);
      else
        npc->SetDir(fromXZY(act.direction));
      break;
    default: break;
  }
  return 0;
}

int CGame::OnA2CNPCComa(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcComa coma;
  if (cvgame::msg::decode(message, length, coma) < 0) return -1;
  // An NPC not in view is an error here and returns -1, where OnA2CNPCAction returns 1.
  CClientCharBase* npc = LookupNPC(toMpid(coma.npc));
  if (npc == nullptr) return -1;
  npc->_bComa = coma.coma;
  return 0;
}

}  // namespace cvgame::world
