// The characters' script registration: the constant tables of embed
// effects, name colours and the mover, then the character classes with
// the array of characters, the look table's entries and the mover. The
// methods call the virtual operations, so a kind's override runs.
#include "client/characters/character_script.h"

#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/bindings/binding_steps.h"
#include "client/characters/actor_move.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "move/actor_move_scope.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "zephrin/constant_families.h"

namespace client::characters {
namespace {

// The master registration's step for the characters.
constexpr int kCharacterBindingStep = 6;

bool performingTask(const CClientCharMercenary& c) { return c._bPerformingTask != 0; }
void setPerformingTask(CClientCharMercenary& c, bool on) { c._bPerformingTask = on; }
// The mercenary's monster base record, as the scripts know it.
const zephrin::MobBaseInfo* mobBaseInfo(CClientCharMercenary& c) { return &c.getMobBaseInfo(); }

}  // namespace

// The embed-effect kinds (13 to 21, nothing below) and the name colours of
// the five player-killer ranks, plain globals after that table.
constexpr zephrin::constants::Constant kEmbedEffects[] = {
    {"EEE_BIAOQI", 13},       {"EEE_HALO_SPEED", 14},    {"EEE_HALO_ATTACK", 15},
    {"EEE_HALO_MATTACK", 16}, {"EEE_HALO_AR", 17},       {"EEE_HALO_DEF", 18},
    {"EEE_HALO_MDEF", 19},    {"EEE_HALO_HITPOINT", 20}, {"EEE_HALO_MANAPOINT", 21}};
constexpr zephrin::constants::Constant kPkRankColours[] = {{"COLORDEF_PLAYER_PK_RANK0", 39},
                                                           {"COLORDEF_PLAYER_PK_RANK1", 40},
                                                           {"COLORDEF_PLAYER_PK_RANK2", 41},
                                                           {"COLORDEF_PLAYER_PK_RANK3", 42},
                                                           {"COLORDEF_PLAYER_PK_RANK4", 43}};
constexpr zephrin::constants::Family kCharacterFamilies[] = {
    {"EQUIP_EMBED_EFFECT", zephrin::constants::Store::Ordinary, kEmbedEffects, kPkRankColours}};

void regCharacterLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "client characters")) return;
  zephrin::constants::storeFamilies(kCharacterFamilies);
  regActorMoveTables(L);
  using luabind::class_;
  // Each base comes before the classes derived from it.
  luabind::module(
      L)[clientCharScope(),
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
         clientUserScope(),
         class_<CClientCharMonster, CClientCharBase>("CClientCharMonster")
             .def("GetMobType", &CClientCharMonster::GetMobType),
         class_<CClientCharMercenary, CClientCharBase>("CClientCharMercenary")
             .def("setHaveAttribute", &CClientCharMercenary::setHaveAttribute)
             .def("haveAttribute", &CClientCharMercenary::haveAttribute)
             .def("getSkill", &CClientCharMercenary::getSkill)
             .def("getSkillLevel", &CClientCharMercenary::getSkillLevel)
             .def("getMobBaseInfo", &mobBaseInfo)
             .def("setAIState", &CClientCharMercenary::setAIState)
             .def("getAIState", &CClientCharMercenary::getAIState)
             .def_readonly("MasterMPID", &CClientCharMercenary::MasterMPID)
             .def("getMaster", &CClientCharMercenary::getMaster)
             .property("_bPerformingTask", &performingTask, &setPerformingTask),
         clientCharVectorScope(),
         // The look table's entries, read-only: the scripts see what the file
         // gave.
         class_<CharModelConfig>("CharModelConfig")
             .def_readonly("_nHitTime", &CharModelConfig::_nHitTime)
             .def_readonly("_nWeaponType", &CharModelConfig::_nWeaponType)
             .def_readonly("_nArmorType", &CharModelConfig::_nArmorType)
             .def_readonly("_nLookID", &CharModelConfig::_nLookID)];
  // The movement class through its own unit, which programs without the
  // characters' classes register alone.
  regActorMoveLua(L);
  installClientCharQuickReads(L);
}

void installCharacterLuaBinding() {
  static const bool installed = cvbind::setBindingStep(kCharacterBindingStep, &regCharacterLua);
  (void)installed;
}

}  // namespace client::characters
