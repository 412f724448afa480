// The script classes "ClientChar", "ClientPlayer", "ClientNPC" and
// "ClientUser", and "CharModelConfig" of the look table. Their methods call
// the virtual operations, so a kind's override runs.
#include "client/characters/character_script.h"

#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "script/lua_manager.h"

namespace client::characters {
namespace {

// The master registration's step for the characters.
constexpr int kCharacterBindingStep = 6;

bool userControlMoving(const CClientCharBase& c) { return c._bUserControlMoving != 0; }
void setUserControlMoving(CClientCharBase& c, bool on) { c._bUserControlMoving = on; }
bool landed(const CClientCharBase& c) { return c._bLanded != 0; }
void setLanded(CClientCharBase& c, bool on) { c._bLanded = on; }
bool checkLanded(const CClientCharBase& c) { return c._bCheckLanded != 0; }
void setCheckLanded(CClientCharBase& c, bool on) { c._bCheckLanded = on; }
int getType(CClientCharBase& c) { return c.getType(); }
int getDBID(CClientCharBase& c) { return static_cast<int>(c.getDBID()); }
void setDBID(CClientCharBase& c, int id) { c.setDBID(static_cast<uint32_t>(id)); }
const orvix::math::Vector3f& getDir(const CClientCharBase& c) { return c._vDirection; }
bool performingTask(const CClientCharMercenary& c) { return c._bPerformingTask != 0; }
void setPerformingTask(CClientCharMercenary& c, bool on) { c._bPerformingTask = on; }
bool haveRight(const CClientCharNPC& c) { return c.bHaveRight != 0; }
void setHaveRight(CClientCharNPC& c, bool on) { c.bHaveRight = on; }
bool lootsEmpty(const CClientCharNPC& c) { return c.bLootsEmpty != 0; }
void setLootsEmptyFlag(CClientCharNPC& c, bool on) { c.bLootsEmpty = on; }
// A caption that is nil (or no text) adds no entry.
void addPopMenuItem(CClientCharNPC& c, const luabind::object& caption, uint32_t value) {
  lua_State* L = caption.interpreter();
  if (L == nullptr || luabind::type(caption) == LUA_TNIL) return;
  caption.push(L);
  const char* text = lua_isstring(L, -1) != 0 ? lua_tostring(L, -1) : nullptr;
  const std::string copied = text != nullptr ? text : "";
  lua_pop(L, 1);
  if (text != nullptr) c.addPopMenuItem(copied.c_str(), value);
}
// The record lives as long as the monster table.
const zephrin::MobBaseInfo* mobBaseInfo(CClientCharMercenary& c) { return &c.getMobBaseInfo(); }
int npcDBID(CClientCharNPC& c) { return static_cast<int>(c.getDBID()); }
int npcType(const CClientCharNPC& c) { return static_cast<int>(c.getNPCType()); }

}  // namespace

void regCharacterLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  regActorMoveLua(L);
  using luabind::class_;
  luabind::module(
      L)[class_<CClientCharBase, ActorLua>("ClientChar")
             .def_readonly("_nCharIndex", &CClientCharBase::_nCharIndex)
             .def_readwrite("Name", &CClientCharBase::Name)
             .def_readwrite("GuildName", &CClientCharBase::GuildName)
             .def_readwrite("Height", &CClientCharBase::Height)
             .def_readwrite("m_MoveMode", &CClientCharBase::m_MoveMode)
             .def_readwrite("_eState", &CClientCharBase::_eState)
             .property("_nType", &getType)
             .property("DBID", &getDBID, &setDBID)
             .property("_bUserControlMoving", &userControlMoving, &setUserControlMoving)
             .property("_bLanded", &landed, &setLanded)
             .property("_bCheckLanded", &checkLanded, &setCheckLanded)
             .def("GetCharType", &CClientCharBase::GetCharType)
             .def("canUseSkillOnTarget", &CClientCharBase::canUseSkillOnTarget)
             .def("canTurnToCamera", &CClientCharBase::canTurnToCamera)
             .def("setPosition", &CClientCharBase::setPosition)
             .def("setDirection", &CClientCharBase::setDirection)
             .def("SetDir", &CClientCharBase::SetDir)
             .def("GetDir", &getDir)
             .def("StopMove", &CClientCharBase::StopMove)
             .def("isMoving", &CClientCharBase::isMoving)
             .def("isAtDest", &CClientCharBase::isAtDest)
             .def("SetSpeed", &CClientCharBase::SetSpeed)
             .def("getSpeed", &CClientCharBase::getSpeed)
             .def("setAction", &CClientCharBase::setAction)
             .def("getDistance", &CClientCharBase::getDistance)
             .def("getDistanceSq", &CClientCharBase::getDistanceSq)
             .def("isTargetFront", &CClientCharBase::isTargetFront)
             .def("moveToPos", &CClientCharBase::moveToPos)
             .def("moveToTarget", &CClientCharBase::moveToTarget)
             .def("moveNearPos", &CClientCharBase::moveNearPos)
             .def("getPathDistance", &CClientCharBase::getPathDistance)
             .def("OnArriveDestPos", &CClientCharBase::OnArriveDestPos)
             .def("clearPath", &CClientCharBase::clearPath)
             .def("getAutoMoveDestPos", &CClientCharBase::getAutoMoveDestPos)
             .def("turnToPos", &CClientCharBase::turnToPos),
         class_<CClientCharPlayer, CClientCharBase>("ClientPlayer")
             .property("_nPKMode", &CClientCharPlayer::getPKMode, &CClientCharPlayer::setPKMode)
             .def("getGuildID", &CClientCharPlayer::getGuildID)
             .def("getMercenary", &CClientCharPlayer::getMercenary)
             .def("getPlayerGuildMemPromptSwitch",
                  &CClientCharPlayer::getPlayerGuildMemPromptSwitch)
             .def("getPlayerSwitchTeam", &CClientCharPlayer::getPlayerSwitchTeam)
             .def("getRecruitChairmanTipSwitch", &CClientCharPlayer::getRecruitChairmanTipSwitch)
             .def("getExplorePetSwitch", &CClientCharPlayer::getExplorePetSwitch)
             .def("getDrivePetSwitch", &CClientCharPlayer::getDrivePetSwitch)
             .def("isHavePkBuf", &CClientCharPlayer::isHavePkBuf)
             .def("isReputationRed", &CClientCharPlayer::isReputationRed),
         class_<CClientCharNPC, CClientCharBase>("ClientNPC")
             .def("GetDBID", &npcDBID)
             .property("bHaveRight", &haveRight, &setHaveRight)
             .property("bLootsEmpty", &lootsEmpty, &setLootsEmptyFlag)
             .def_readwrite("nlootEffectID", &CClientCharNPC::nlootEffectID)
             .def("removeLootEffect", &CClientCharNPC::removeLootEffect)
             .def("addPopMenuItem", &addPopMenuItem)
             .def("resetPopMenu", &CClientCharNPC::resetPopMenu)
             .def("popMenu", &CClientCharNPC::popMenu)
             .def("haveActivityTool", &CClientCharNPC::haveActivityTool)
             .def("GetType", &npcType)
             .def("getDiscount", &CClientCharNPC::getDiscount),
         class_<CClientCharMercenary, CClientCharBase>("CClientCharMercenary")
             .def("setHaveAttribute", &CClientCharMercenary::setHaveAttribute)
             .def("haveAttribute", &CClientCharMercenary::haveAttribute)
             .def("getSkill", &CClientCharMercenary::getSkill)
             .def("getSkillLevel", &CClientCharMercenary::getSkillLevel)
             .def("getMobBaseInfo", &mobBaseInfo)
             .def("setAIState", &CClientCharMercenary::setAIState)
             .def("getAIState", &CClientCharMercenary::getAIState)
             .def_readwrite("MasterMPID", &CClientCharMercenary::MasterMPID)
             .def("getMaster", &CClientCharMercenary::getMaster)
             .property("_bPerformingTask", &performingTask, &setPerformingTask),
         class_<CClientCharMonster, CClientCharBase>("CClientCharMonster")
             .def("GetMobType", &CClientCharMonster::GetMobType),
         class_<CClientCharUser, CClientCharPlayer>("ClientUser")
             .def("setStandInBattle", &CClientCharUser::setStandInBattle)
             .def("pauseAutoMove", &CClientCharUser::pauseAutoMove)];
  // The look table's entries, read-only: the scripts see what the file gave.
  luabind::module(L)[class_<CharModelConfig>("CharModelConfig")
                         .def_readonly("_nLookID", &CharModelConfig::_nLookID)
                         .def_readonly("_nHitTime", &CharModelConfig::_nHitTime)
                         .def_readonly("_nWeaponType", &CharModelConfig::_nWeaponType)
                         .def_readonly("_nArmorType", &CharModelConfig::_nArmorType)];
}

void installCharacterLuaBinding() {
  static const bool installed = cvbind::setBindingStep(kCharacterBindingStep, &regCharacterLua);
  (void)installed;
}

}  // namespace client::characters
