// NPCs, corpses and mercenaries leaving the view, an NPC turning into its
// corpse, a mercenary coming into view and its moves, and the script buffs
// of a character coming into view.
#include <lua.h>

#include <cstdint>
#include <cstring>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/world/game.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::CClientCharBase;
using client::characters::CClientCharMercenary;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPlayer;

namespace {

orvix::math::Vector3f vector(const float (&values)[3]) {
  return orvix::math::Vector3f(values[0], values[1], values[2]);
}

}  // namespace

// The user's target is held as a type and an id, and both must match: the same id under another
// type leaves the target alone. The callers pass 2 for an NPC and 6 for a corpse. It compares the
// character's current MPID, so it has to run before that id is replaced.
void CGame::clearUserTargetIf(CClientCharBase* character, uint8_t type) {
  if (m_pUser != nullptr && m_pUser->TargetType == type && m_pUser->TargetID == character->MPID)
    m_pUser->setTargetInfo(0, client::characters::kNoTargetIndex, bxMPID{});
}

// Ends the contact only when the user's contact is this very NPC, so another NPC leaving the view
// does not disturb it. Like clearUserTargetIf, it needs the NPC's id to be still unchanged.
void CGame::leaveContactWith(CClientCharBase* npc) {
  GamePoints* points = services_.points;
  if (m_pUser != nullptr && m_pUser->_mpidContactNPC == npc->MPID && points != nullptr)
    points->dialogs.call("CClientCharUser", "endContact");
}

// The common tail for NPCs and corpses. The map passed in must be the one that holds the character
// under its MPID. The object is not deleted here: it leaves the map and is handed on to
// addDisappearChar.
void CGame::removeNpcLike(CClientCharBase* character, CharMap<CClientCharBase>& map) {
  // This is a plain pointer, so it is dropped here rather than left pointing at a character that
  // is on its way out.
  if (m_pHilightChar == character) m_pHilightChar = nullptr;
  if (services_.points != nullptr)
    services_.points->dialogs.call("CDlgSamllMap", "removeDot", character->MPID.key);
  leaveVehicle(*character);
  // Taken out of the fade-in before addDisappearChar, so that the character is not fading both
  // ways at once.
  removeFromFadeIn(character);
  map.erase(character->MPID);
  addDisappearChar(character);
}

int CGame::OnA2CNPCDisappear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcDisappear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // An NPC the map does not hold is no error here: the handler returns 0, and -1 is kept for a
  // message that cannot be decoded.
  CClientCharBase* npc = LookupNPC(toMpid(record.who));
  if (npc == nullptr) return 0;
  // The target, the contact and the event triggers all go by the NPC's MPID, so they are dealt
  // with while the NPC is still in its map; removeNpcLike comes last.
  clearUserTargetIf(npc, 2);
  leaveContactWith(npc);
  if (services_.points != nullptr)
    services_.points->dialogs.call("MoveEventTriggers", "npcDisappear", npc->MPID.key);
  removeNpcLike(npc, m_mapNPC);
  return 0;
}

int CGame::OnA2CCorpseDisappear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::CorpseDisappear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* corpse = lookupCorpse(toMpid(record.who));
  if (corpse == nullptr) return 0;
  // A corpse is targeted as type 6. There is no contact to end and no npcDisappear to send: for a
  // corpse made from an NPC, npcToCorpse has already done both.
  clearUserTargetIf(corpse, 6);
  removeNpcLike(corpse, m_mapCorpse);
  return 0;
}

int CGame::OnA2CMercenaryDisappear(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::MercenaryDisappear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // The iterator is kept because the erase below uses it. An entry holding null counts as no
  // mercenary.
  const auto found = m_mapMercenary.find(toMpid(record.who));
  if (found == m_mapMercenary.end() || found->second == nullptr) return 0;
  CClientCharBase* mercenary = found->second;
  // The master's link is cut first, or the player would keep pointing at a mercenary that has left
  // the map. A master that is missing or is not a player is passed over, and the removal goes on.
  if (auto* kind = dynamic_cast<CClientCharMercenary*>(mercenary))
    if (auto* master = dynamic_cast<CClientCharPlayer*>(kind->getMaster()))
      master->setMercenary(nullptr);
  leaveVehicle(*mercenary);
  removeFromFadeIn(mercenary);
  m_mapMercenary.erase(found);
  addDisappearChar(mercenary);
  return 0;
}

int CGame::OnA2CNPCCreateCorpse(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcCreateCorpse record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* npc = LookupNPC(toMpid(record.npc));
  // Unlike a disappearance, a corpse for an unknown NPC is answered with -1.
  if (npc == nullptr) return -1;
  // A living NPC stays as it is; only a dead one may change maps.
  if (!npc->isDead()) return 0;
  npcToCorpse(npc, toMpid(record.corpse));
  return 0;
}

// Moves the same object from m_mapNPC to m_mapCorpse; no new character is made. Whatever finds it
// by its NPC id must come before the last step, which gives it the corpse's id.
void CGame::npcToCorpse(CClientCharBase* npc, const bxMPID& corpseId) {
  leaveContactWith(npc);
  if (m_pHilightChar == npc) m_pHilightChar = nullptr;
  if (GamePoints* points = services_.points; points != nullptr) {
    points->dialogs.call("CDlgSamllMap", "removeDot", npc->MPID.key);
    points->dialogs.call("MoveEventTriggers", "npcDisappear", npc->MPID.key);
  }
  // The corpse's new type and id would leave the seat holding nobody.
  leaveVehicle(*npc);
  const bxMPID npcId = npc->MPID;
  m_mapNPC.erase(npcId);
  // The user's target follows the NPC's own id until the corpse takes it.
  clearUserTargetIf(npc, 2);
  // Indexing the map makes a null slot when the corpse id is new, and the reference lets the
  // assignment below fill it.
  CClientCharBase*& slot = m_mapCorpse[corpseId];
  // Another character already under this corpse id is deleted, since overwriting the slot would
  // lose it. The NPC itself is excluded, or it would be deleted just before being stored.
  if (slot != nullptr && slot != npc) deleteCharacter(slot);
  slot = npc;
  // Its corpse identity, fully faded in.
  if (auto* kind = dynamic_cast<CClientCharNPC*>(npc)) {
    // Only a CClientCharNPC has the full change to a corpse; any other class just takes the new
    // id.
    kind->initAsCorpse(corpseId, false, true);
    kind->_fCorpseFade = 1.0f;
  } else
    npc->MPID = corpseId;
}

int CGame::OnA2CMercenaryAppear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::MercenaryAppear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.mercenary);
  // A mercenary already held under this id is reused and brought up to date, so a repeated message
  // does not make a second one.
  auto* mercenary = dynamic_cast<CClientCharMercenary*>(lookupMercenary(id));
  if (mercenary == nullptr) {
    mercenary = new CClientCharMercenary();
    // The id is set before addMercenary, which receives nothing but the pointer and so can only
    // learn the id from the object.
    mercenary->MPID = id;
    addMercenary(mercenary);
    mercenary->luaInitialize();
  }
  // In the order of the message's fields.
  mercenary->MasterMPID = toMpid(record.master);
  mercenary->setMoveMode(1);
  orvix::math::Vector3f at = vector(record.position);
  // The ground function is optional; without it the position is used as sent. Only the starting
  // point goes through it, while the walk's target below is passed on unchanged.
  if (services_.ground) at = services_.ground(at);
  mercenary->setPosition(at);
  mercenary->setDirByAngle(record.facingAngle, true);
  mercenary->setMoveSpeed(record.speed, 1);
  mercenary->setMaxHP(static_cast<int32_t>(record.maxHP));
  mercenary->setMaxMP(static_cast<int32_t>(record.maxMP));
  mercenary->setMaxEP(static_cast<int32_t>(record.maxEP));
  mercenary->setMercData(record.record);
  showCharLook(mercenary, m_lpNodeNPC.get(),
               cvdata::CMobDB::instance().getMobInfo(record.monsterId()).lookId, nullptr);
  mercenary->setLevel(static_cast<int32_t>(record.level()));
  mercenary->setHP(static_cast<int32_t>(record.hp()));
  mercenary->setMP(static_cast<int32_t>(record.mp()));
  mercenary->setEP(static_cast<int32_t>(record.ep()));
  mercenary->setAIState(record.aiState, false);
  mercenary->_bPerformingTask = record.taskFlag;
  // A mercenary on a task shows it in its head text.
  if (record.taskFlag != 0) mercenary->refreshHeadText();
  mercenary->moveToPos(vector(record.target), false, 0.0f);
  // The master may not be in view. MasterMPID is kept all the same, but the player's link is made
  // only when the player is found; OnA2CMercenaryDisappear undoes it.
  if (CClientCharPlayer* master = LookupPlayer(mercenary->MasterMPID); master != nullptr)
    master->setMercenary(mercenary);
  // A reused mercenary may still be fading out, so that is cancelled before it is set to appear.
  removeFromFadeOut(mercenary);
  addAppearChar(mercenary);
  return 0;
}

int CGame::OnA2CMercenaryMove(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::MercenaryMove record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* mercenary = lookupMercenary(toMpid(record.mercenary));
  if (mercenary == nullptr) return -1;
  orvix::math::Vector3f from = vector(record.from);
  if (services_.ground) from = services_.ground(from);
  mercenary->setMoveMode(1);
  // Each move first puts the mercenary at the point the message says it starts from, so a
  // difference from the server's position does not carry over into the new walk.
  mercenary->setPosition(from);
  mercenary->setMoveSpeed(record.speed, 1);
  mercenary->moveToPos(vector(record.target), false, 0.0f);
  return 0;
}

int CGame::OnA2CMercenaryDirection(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::MercenaryDirection record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* mercenary = lookupMercenary(toMpid(record.mercenary));
  if (mercenary == nullptr) return -1;
  mercenary->SetDir(vector(record.direction));
  return 0;
}

int CGame::onA2CLuaBuffAppear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::LuaBuffAppear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* character = LookupChar(record.entityType, toMpid(record.who));
  if (character == nullptr) return -1;
  zephrin::GMA2C_LuaBuff_Appear received;
  // Whole entries only: the integer division drops an incomplete one at the end.
  received.cCount = static_cast<uint8_t>(record.entries.size() / record.kEntrySize);
  received.id[0] = record.who.words[0];
  received.id[1] = record.who.words[1];
  for (uint32_t i = 0; i < received.cCount; ++i) {
    // An entry holds the index at byte 0, the stack number at 1, the two-byte buff id at 2, then
    // the time and two values of four bytes each at 4, 8 and 12. They are copied with memcpy
    // because nothing aligns the entry for wider reads.
    const uint8_t* entry = record.entries.data() + i * record.kEntrySize;
    zephrin::LuaBuffData& data = received.data[i];
    data._cIndex = entry[0];
    data._cStackNum = entry[1];
    std::memcpy(&data._nBuffID, entry + 2, 2);
    std::memcpy(&data._nTime, entry + 4, 4);
    std::memcpy(&data._nValue1, entry + 8, 4);
    std::memcpy(&data._nValue2, entry + 12, 4);
  }
  // The script is given a pointer to this member and not to the local record, which ends with the
  // handler.
  m_luaBuffAppear.copyRecord(received);
  orvix::script::ScriptCall("[CGame::onA2CLuaBuffAppear]", [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object table = luabind::globals(L)["lua_buffer"];
    // The table is checked before it is indexed, and the function before it is called. A failed
    // check leaves only the lambda; the handler still returns 0.
    if (!manager->checkObjType(table, LUA_TTABLE, true, "[CGame::onA2CLuaBuffAppear] - lua_buffer"))
      return;
    luabind::object function = table["onA2CLuaBuffAppear"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true,
                               "[CGame::onA2CLuaBuffAppear] - lua_buffer.onA2CLuaBuffAppear"))
      return;
    function(character->_objUnit, &m_luaBuffAppear);
  });
  return 0;
}

}  // namespace cvgame::world
