// An NPC coming into view: made or refreshed from its NPC information,
// placed, given its points, its cast and its target, faded in, seated and
// set walking to its move target.
#include <cstdint>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "client/game/world/npc_information.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::CClientCharNPC;
using orvix::kernel::LogError;
using orvix::math::Vector3f;

namespace {

// The pose values that put the NPC into move mode 1.
bool posePutsInModeOne(uint8_t pose) { return pose == 2 || pose == 40 || pose == 100; }

Vector3f vector(const float (&values)[3]) { return Vector3f(values[0], values[1], values[2]); }

// Every place the message gives is a world coordinate, the speed finite.
bool placesAreSound(const cvgame::msg::NpcAppear& record) {
  // One bad number in the position, the move target or the facing refuses the whole message,
  // before any NPC is made or changed.
  for (const float(*values)[3] : {&record.position, &record.moveTarget, &record.facing})
    for (float value : *values)
      if (!isWorldCoordinate(value)) return false;
  return isWorldCoordinate(record.speed);
}

}  // namespace

// Returns -1 for a message that does not decode or holds a bad place. An NPC id without
// information is logged but returns 0, like success, and leaves the world as it was.
int CGame::OnA2CNPCAppear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::NpcAppear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (!placesAreSound(record)) {
    LogError("[CGame::OnA2CNPCAppear] bad position\r\n");
    return -1;
  }
  // The table is the one addNpcToDotMap fills. It is searched before the NPC is created, because
  // type, name and body come from this record and not from the message.
  const auto info = m_mapNPCInfo.find(static_cast<int32_t>(record.npcId));
  if (info == m_mapNPCInfo.end()) {
    LogError(
        "[CGame::OnA2CNPCAppear]npc id=%d can't be found here,maybe my config/npc.xml is "
        "wrong! \r\n",
        static_cast<int>(record.npcId));
    return 0;
  }
  const zephrin::NPC_In_Map& npcInfo = info->second;
  const bxMPID id = toMpid(record.npc);
  auto* npc = dynamic_cast<CClientCharNPC*>(LookupNPC(id));
  // An NPC already in view keeps its object and is refreshed in place below. A new one gets its id
  // before addNPC, which is handed nothing but the NPC, and luaInitialize runs just this once for
  // it.
  if (npc == nullptr) {
    npc = new CClientCharNPC();
    npc->MPID = id;
    addNPC(npc);
    npc->luaInitialize();
  }
  GamePoints* points = services_.points;
  // The fields in the order of the message's use.
  npc->MPID = id;
  npc->setDBID(record.npcId);
  npc->_nNPCType = static_cast<uint32_t>(npcInfo.nNPCType);
  npc->setName(npcInfo.sName.c_str());
  npc->setPosition(vector(record.position));
  npc->setDirImmediately(vector(record.facing), true);
  CClientCharNPC::AppearValues& values = npc->_appearValues;
  values.value = record.value54;
  showCharLook(npc, m_lpNodeNPC.get(), static_cast<uint32_t>(npcInfo.nBodyID), nullptr);
  for (int i = 0; i < 4; ++i) values.values[i] = record.values103[i];
  values.extra = record.value119;
  values.slot = record.slot123;
  values.last = record.value128;
  npc->setMaxHP(static_cast<int32_t>(record.maxHP));
  npc->setMaxMP(static_cast<int32_t>(record.maxMP));
  npc->setMaxEP(static_cast<int32_t>(record.maxEP));
  npc->setHP(static_cast<int32_t>(record.hp));
  npc->setMP(static_cast<int32_t>(record.mp));
  npc->setEP(static_cast<int32_t>(record.ep));
  npc->run(static_cast<int32_t>(record.action));
  // The service's clock replaces the system tick when it is set.
  const uint32_t now = services_.tickMs ? services_.tickMs() : orvix::kernel::GetTickMs();
  // The message tells how long the cast has been running, so its start is put back on the local
  // clock: with now = 10000 and 1500 ms elapsed, the start is 9500 - 1000 = 8500. The subtraction
  // is unsigned and wraps without harm to later differences.
  npc->setSpellValues(
      static_cast<int32_t>(record.castA), record.castB, static_cast<int32_t>(record.castC),
      static_cast<int32_t>(now - static_cast<uint32_t>(record.castElapsedMs)),
      static_cast<float>(record.castD), static_cast<float>(record.castElapsedMs), false);
  npc->setTargetInfo(record.targetType, record.targetIndex, toMpid(record.target));
  values.flag = record.flag127;
  values.lastFlag = record.flag153;
  if (record.battle != 0) npc->onBattleStart();
  // Its signs, its dot, its fade.
  if (!IsGatheringOrCraftingType(npcInfo.nNPCType)) CheckNPCQuestState(npc);
  // Without points the dialog calls here and further down are skipped, while the NPC itself is
  // still set up in full.
  if (points != nullptr) {
    points->dialogs.call("CGame", "updateNPCDotVisible", id.key);
    points->dialogs.call("CDlgSamllMap", "addChar", static_cast<int64_t>(id.value()));
  }
  npc->refreshHeadText();
  // An NPC that returns while still fading out has to leave that list before it joins the
  // appearing ones, or it would be in both.
  removeFromFadeOut(npc);
  addAppearChar(npc);
  if (cvgame::vehicle::CClientCharVehicle* vehicle = vehicleOf(toMpid(record.vehicle)))
    vehicle->appendPassenger(npc, record.seat);
  if (points != nullptr) points->dialogs.call("MoveEventTriggers", "npcAppear", id.key);
  // State, pose and speed, then the walk.
  npc->setState(record.state);
  values.pose = record.pose;
  // Other poses leave the move mode untouched, so a refreshed NPC keeps the mode it had.
  if (posePutsInModeOne(record.pose)) npc->setMoveMode(1);
  // The speed is set before the walk starts, so that moveToPos works with the speed just sent.
  npc->setMoveSpeed(record.speed, 1);
  npc->moveToPos(vector(record.moveTarget), false, 0.0f);
  // The NPC the user meets on its first entry.
  if (m_pUser != nullptr && m_pUser->_bFirstEntry != 0 && points != nullptr &&
      points->dialogs.call("FirstEntryNPC", "is", record.npcId) != 0) {
    // Clearing the flag ends the search: the condition tests it before calling the script, so
    // later arrivals no longer ask "FirstEntryNPC".
    m_pUser->_bFirstEntry = 0;
    m_pUser->_mpidFirstContactNPC = id;
  }
  // The callback and the script event come last, when the NPC has its points, state and walk, so
  // listeners see it complete.
  if (services_.characterInSight) services_.characterInSight(npc);
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(CUSTOMEVENT_NPC_APPEAR, npcInfo.nNPCID,
                                                             static_cast<int32_t>(id.key));
  return 0;
}

}  // namespace cvgame::world
