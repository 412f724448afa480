// CClientCharNPC: state effects, the quest tag, contact distances, the
// corpse with its loot and the gather box effect.
#include "client/characters/client_char_npc.h"

#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "actor/actor_call.h"
#include "client/bindings/task_callouts.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/object_state_table.h"
#include "client/data/mob_db.h"
#include "client/data/sound_db.h"
#include "client/scripts/script_values.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::characters {

namespace {

constexpr float kEffectFade = 0.5f;

// The corpse and destruction steps go to the characters' step trace.
void trace(std::string_view step) { traceCharStep(step); }

// Two states count as dead, and setState tests the old and the new state with this.
bool deadState(int32_t state) { return state == STATE_DEAD || state == STATE_SOUL; }

}  // namespace

// The distance by NPC type, shared by getContactDis and getMoveToDis. Type 107 belongs with 8 and
// not with its neighbours 101 to 106: 107 gives 10, 103 gives 2, 205 gives 15 and an unlisted type
// such as 0 gives 5.
uint32_t npcTypeDistanceClass(uint32_t npcType) {
  if (npcType == 8 || npcType == 107) return 10;
  if (npcType == 4 || (npcType >= 101 && npcType <= 106)) return 2;
  if (npcType >= 201 && npcType <= 210) return 15;
  return 5;
}

CClientCharNPC::CClientCharNPC() : CClientCharBase(kCreateWorld) {
  _nCharType = CHARTYPE_NPC;
  publishUnit("CClientCharNPC::CClientCharNPC");
}

// Each trace follows the step it names, so the last one written shows how far the teardown came.
// The ids are tested first because a corpse may have no loot bag and no gather effect may be
// running.
CClientCharNPC::~CClientCharNPC() {
  if (_mpidLootBag != orvix::kernel::bxMPID{}) characterWorld().removeLootBag(_mpidLootBag);
  trace("npc:loot bag");
  if (_nGatherBoxEffectID > 0) charKindPoints().stopEffect(_nGatherBoxEffectID, kEffectFade);
  _nGatherBoxEffectID = 0;
  trace("npc:gather box");
  if (_bNeedDestroy) destroy();
  trace("npc:actor");
  restoreFacing();
  trace("npc:contact");
  _listStateEffect.clear();
  trace("npc:state effects");
}

// Looked up by DBID on each call and null when the world has no entry; the getters below turn that
// into 0.
const NpcWorldInfo* CClientCharNPC::info() { return characterWorld().npcInfo(DBID); }

// The base is told whether the NPC is in any state but idle; the caller's two integers are not
// passed on.
bool CClientCharNPC::update(float dt, int32_t, int32_t) {
  return CClientCharBase::update(dt, 0, _eState != STATE_IDLE);
}

// The type comes in two steps, from the NPC's entry to its monster id and from there to the mob
// table.
int32_t CClientCharNPC::getMobType() {
  const NpcWorldInfo* npc = info();
  if (npc == nullptr) return 0;
  return cvdata::CMobDB::instance().getMobInfo(npc->monsterId).Type;
}

int32_t CClientCharNPC::getMobSubType() {
  const NpcWorldInfo* npc = info();
  if (npc == nullptr) return 0;
  return cvdata::CMobDB::instance().getMobInfo(npc->monsterId).subType;
}

// A faction set on this NPC overrides _nNPCFaction; 0 means that none is set.
uint32_t CClientCharNPC::getFaction() { return _nFaction != 0 ? _nFaction : _nNPCFaction; }

// The world hears of the change only when the base class accepted it.
bool CClientCharNPC::setFaction(uint32_t faction) {
  if (!CClientCharBase::setFaction(faction)) return false;
  characterWorld().onNpcFactionChanged(*this);
  return true;
}

float CClientCharNPC::getBodyWidth() {
  const NpcWorldInfo* npc = info();
  return npc != nullptr ? npc->bodyWidth : 0.0f;
}

uint32_t CClientCharNPC::getNPCFunctionId() {
  const NpcWorldInfo* npc = info();
  return npc != nullptr ? npc->functionWord : 0;
}

void CClientCharNPC::setRaceFromMob() {
  const NpcWorldInfo* npc = info();
  // A missing entry or a monster id of 0 falls back to monster 1, so a race is set in either case.
  const uint32_t monster = npc != nullptr && npc->monsterId != 0 ? npc->monsterId : 1;
  setRace(cvdata::CMobDB::instance().getMobInfo(monster).Race);
}

// Starts the effects listed for this NPC and state, and returns true even when there are none. Ids
// are appended to _listStateEffect, so the previous state's effects have to be stopped first, as
// setState does.
bool CClientCharNPC::SetStateCase(int32_t state) {
  const std::vector<StateEffect>* effects = objectStateTable().effects(DBID, state);
  if (effects == nullptr) return true;
  CharKindPoints& points = charKindPoints();
  for (const StateEffect& effect : *effects) {
    const uint32_t id = points.addEffect(*this, effect.name.c_str(), effect.position);
    // Only effects that do not stop by themselves are remembered, since stopStateEffects has to
    // end just those.
    if (!points.isEffectAutoStop(effect.name.c_str())) _listStateEffect.push_back(id);
  }
  return true;
}

// The list is emptied afterwards so that a later call does not stop the same ids again.
void CClientCharNPC::stopStateEffects() {
  CharKindPoints& points = charKindPoints();
  for (uint32_t id : _listStateEffect) points.stopEffect(id, kEffectFade);
  _listStateEffect.clear();
}

// The old state is saved before the base class replaces it. Stopping comes before SetStateCase
// because both use one list; the other way round, the new state's effects would be stopped at
// once.
void CClientCharNPC::setState(int32_t state) {
  const int32_t old = _eState;
  // Setting the same state again must not restart its effects.
  if (state == old) return;
  CClientCharBase::setState(state);
  stopStateEffects();
  SetStateCase(state);
  if (state == STATE_HIDE) setVisible(false);
  // Both directions matter: the head tag goes when the NPC dies and comes back when it leaves a
  // dead state.
  if (deadState(old) || deadState(state)) applyTagRule();
  // Any state other than the dialog one ends the conversation while the NPC is facing its contact.
  if (_bFacingContact && state != STATE_DIALOGPLAYER) charKindPoints().closeNpcDialog();
}

// Takes the tag down and puts it back only for a living NPC outside battle that has a tag. A
// caller that has already taken the tag down passes false.
void CClientCharNPC::applyTagRule(bool hide) {
  CharKindPoints& points = charKindPoints();
  if (hide && _nTagIndex >= 0) setHeadTag(_nTagIndex, false);
  if (_nTagIndex != -1 && !isDead() && !_bBattling) setHeadTag(_nTagIndex, true);
}

// The rule reads _bBattling, so it runs after the base class has handled the start of the battle.
void CClientCharNPC::onBattleStart() {
  CClientCharBase::onBattleStart();
  applyTagRule();
}

void CClientCharNPC::onBattleFinish(int32_t pending) {
  CClientCharBase::onBattleFinish(pending);
  applyTagRule();
}

// The old tag is taken down while its index is still known, because the scripts' answer replaces
// it. Without ask the present index is simply applied again.
void CClientCharNPC::refreshTag(bool ask) {
  if (_nTagIndex >= 0) setHeadTag(_nTagIndex, false);
  if (ask) _nTagIndex = cvbind::luaTaskonNPCShowTag(static_cast<int>(DBID));
  applyTagRule(false);
}

bool CClientCharNPC::onNPCClick(int32_t value) {
  // The quest scripts answer with the NPC's text, which the selection
  // dialog reads through its own call.
  (void)value;
  std::string text;
  return cvbind::luaTaskonNPCClick(static_cast<int>(DBID), text);
}

// A distance of its own wins over the one for the type; 0 means that it has none.
uint32_t CClientCharNPC::getContactDis() {
  return _nContactDis != 0 ? _nContactDis : npcTypeDistanceClass(_nNPCType);
}

// Uses the type's distance even when _nContactDis is set, scaled by the configured factor: a
// distance of 5 with a factor of 0.8 gives 4.
float CClientCharNPC::getMoveToDis() {
  return static_cast<float>(npcTypeDistanceClass(_nNPCType)) *
         client::scripts::scriptConfigValues().moveToNpcDistancePercent;
}

// Turns the NPC into its corpse in a fixed order. Id and kind come first because the sound step
// registers the sounds under both. An empty id keeps the present one.
void CClientCharNPC::initAsCorpse(const orvix::kernel::bxMPID& mpid, bool lootRight,
                                  bool lootsEmpty) {
  _bCorpse = 1;
  if (mpid != orvix::kernel::bxMPID{}) MPID = mpid;
  trace("corpse:1 identity");
  _nCharType = CHARTYPE_NPCCORPSE;
  _nContactDis = static_cast<uint32_t>(client::scripts::scriptConfigValues().playerCorpseCountMax);
  trace("corpse:2 contact");
  orvix::math::Vector3f placed = _vPosition;
  RegulatePos(placed, _vPosition, 0.0f);
  setPosition(placed);
  trace("corpse:3 position");
  setMaxHP(0);
  setMaxMP(0);
  setHP(0);
  setMP(0);
  // This runs the class's own setState, which ends the effects of the last state, starts those of
  // the dead state and takes the head tag down. If the NPC is already in STATE_DEAD it returns at
  // once.
  setState(STATE_DEAD);
  trace("corpse:4 dead");
  setLootRight(lootRight, lootsEmpty);
  trace("corpse:5 loot");
  // The copy keeps the argument valid while setName may be rewriting Name itself.
  const std::string name = Name;
  setName(name.c_str());
  refreshHeadText();
  trace("corpse:6 name");
  // The sounds the character plays follow the corpse now; one the sound
  // table no longer holds is forgotten.
  for (uint32_t& sound : _anLinkedId) {
    if (sound == 0) continue;
    const cvdata::SoundEntity corpse{static_cast<uint8_t>(GetCharType()), MPID.value()};
    if (cvdata::SoundDB::instance().resetSoundEntity(sound, corpse)) continue;
    orvix::kernel::LogInfo(
        "[CClientCharNPC::initAsCorpse] <qorwen> resetSoundEntity return false!.\r\n");
    sound = 0;
  }
  trace("corpse:7 sound");
  orvix::script::ScriptCall("CClientCharNPC::initAsCorpse", [&](lua_State* L) {
    if (!detail::pushCachedFunction(L, "lua_buffer.removeLuaBufferAll")) return;
    detail::pushObject(L, _objActor);
    detail::protectedCall(L, 1);
  });
  trace("corpse:8 buffers");
}

// The right is recorded even when there is no loot, but the effect and the beginners' guide need
// both. Each script call stands alone, so a missing first function does not prevent the second.
void CClientCharNPC::setLootRight(bool right, bool lootsEmpty) {
  setLootsEmpty(lootsEmpty);
  bHaveRight = right ? 1 : 0;
  if (!right || lootsEmpty) return;
  orvix::script::ScriptCall("CClientCharNPC::luaAddLootEffec", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "CORPSE_EFFECT", "changeLootEffect", "CORPSE_EFFECT",
                                    "CORPSE_EFFECT.changeLootEffect"))
      return;
    detail::pushObject(L, _objActor);
    detail::protectedCall(L, 1);
  });
  orvix::script::ScriptCall("CClientCharNPC::setLootRight", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "BeginnersGuide", "onHaveLoot",
                                    "[CClientCharNPC::setLootRight] - BeginnersGuide",
                                    "[CClientCharNPC::setLootRight] - BeginnersGuide.onHaveLoot"))
      return;
    detail::pushObject(L, _objActor);
    detail::protectedCall(L, 1);
  });
}

void CClientCharNPC::removeLootEffect() {
  if (nlootEffectID > 0)
    charKindPoints().stopEffect(static_cast<uint32_t>(nlootEffectID), kEffectFade);
}

void CClientCharNPC::addPopMenuItem(const char* caption, uint32_t value) {
  if (caption != nullptr) charKindPoints().addPopMenuItem(caption, value);
}

void CClientCharNPC::resetPopMenu() { charKindPoints().resetPopMenu(); }

void CClientCharNPC::popMenu(int32_t x, int32_t y) {
  // The callback captures nothing from the character, so it does not depend on the corpse still
  // existing when a menu item is chosen.
  charKindPoints().popMenu(x, y, [](uint32_t value) {
    orvix::script::ScriptCall("CClientCharNPC::popMenu", [&](lua_State* L) {
      if (!detail::pushGlobalFunction(L, "LOOT_DLG", "callBackOnPopMenu")) return;
      lua_pushnumber(L, value);
      detail::protectedCall(L, 1);
    });
  });
}

// When the loot is gone, the effect stops and the user's target is cleared, but only if it is this
// corpse. The hasTarget test comes first so that an id left without a target does not match.
void CClientCharNPC::setLootsEmpty(bool empty) {
  bLootsEmpty = empty ? 1 : 0;
  if (!empty) return;
  removeLootEffect();
  CClientCharBase* user = characterWorld().GetUser();
  if (user != nullptr && user != this && user->hasTarget() && user->TargetID == MPID)
    user->setTargetInfo(0, kNoTargetIndex, orvix::kernel::bxMPID{});
}

// True means that an effect was just stopped or is already running; false means that there was
// nothing to stop or that the script has just been asked to start one. Types 101 to 107 skip the
// gathering check, so their effect is not stopped here.
bool CClientCharNPC::doGatherBoxEffect() {
  CharKindPoints& points = charKindPoints();
  if (_nNPCType < 101 || _nNPCType > 107) {
    if (!characterWorld().canGatherNode(*this)) {
      if (_nGatherBoxEffectID >= 1) {
        points.stopEffect(static_cast<uint32_t>(_nGatherBoxEffectID), kEffectFade);
        _nGatherBoxEffectID = 0;
        return true;
      }
      return false;
    }
  }
  // An id above 0 marks a running effect and prevents a second one from being started over it.
  if (_nGatherBoxEffectID > 0) return true;
  orvix::script::ScriptCall("[CGame::addAppearChar]: gather.clientDoBoxEffect", [&](lua_State* L) {
    if (!detail::pushGlobalFunction(L, "gather", "clientDoBoxEffect", "gather",
                                    "gather.clientDoBoxEffect"))
      return;
    detail::pushObject(L, _objActor);
    detail::protectedCall(L, 1);
    int32_t id = 0;
    // A number that is not a 32-bit integer gives no effect id.
    if (detail::topToInteger(L, id)) _nGatherBoxEffectID = id;
  });
  return false;
}

}  // namespace client::characters
