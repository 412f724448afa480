// "ClientUser", the script class of the local player: its synchronisation
// thresholds, contact and automatic-walk settings, the switch-word bits,
// guide marks and rewards with their requests, the team-size checks, the
// target distance and the duel opponent.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <utility>

#include "base/client_char_scope.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"

namespace client::characters {
namespace {

// The shift binds before the mask: the word is moved right by the bit's number, then its lowest
// bit is tested. With a word of 40, bits 3 and 5 are on and bit 4 is off.
bool switchBit(CClientCharUser& u, int bit) { return (*u.getPlayerInfo() >> bit & 1u) != 0; }

// Only the low byte is kept, so 256 would become 0.
void setContactType(CClientCharUser& u, int type) { u._cContactType = static_cast<uint8_t>(type); }
// Ids from 1 up name an NPC for setReadyAutoContact; 0 or less names none.
void setAutoContactNPC(CClientCharUser& u, int id) { u._nAutoContactNPC = id; }
// The same flag that StopMove clears when the walk is stopped, hiding the message on the user with
// it. Setting it here neither starts a walk nor shows that message.
void setAutoMoveToTarget(CClientCharUser& u, bool on) { u._bAutoMoving = on; }
// Armed again when an automatic contact waits or an NPC is named.
void setReadyAutoContact(CClientCharUser& u) {
  // With neither condition met, the delay keeps its old value instead of being reset.
  if (u._bAutoContactPending != 0 || u._nAutoContactNPC >= 1) u._nAutoContactDelay = 2;
}
void continueAutoMove(CClientCharUser& u) {
  // Without a remembered path there is nothing to take up again.
  if (u._vecPath.empty()) return;
  // runToPos gets a copy, because a new run may clear or replace _vecPath while the argument is
  // still being read.
  const std::vector<orvix::math::Vector3f> path = u._vecPath;
  u.runToPos(path, 1);
}
int regionIndex(const CClientCharUser& u) { return u._nRegionIndex; }
// The field is a number; the script's boolean is stored as 1 or 0.
void setUserAIState(CClientCharUser& u, bool on) { u._cAIState = on; }
int weaponCDID(CClientCharUser& u) { return static_cast<int>(u.getWeaponCDID()); }
// Id 0 means no effect. It is zeroed after the stop, so a second call doesn't stop the same id
// again.
void delTargetEffect(CClientCharUser& u) {
  if (u._nTargetEffectID != 0) charKindPoints().stopEffect(u._nTargetEffectID, 0.0f);
  u._nTargetEffectID = 0;
}
// Only the id is noted. An effect running under the former id isn't stopped here, so
// delTargetEffect has to come first if that one should end.
void setTargetEffectID(CClientCharUser& u, int id) {
  u._nTargetEffectID = static_cast<uint32_t>(id);
}

// Bit 36 of the switch word, and bit 19 of its upper half.
constexpr int kAutoLootBit = 36;
// This comes to bit 51 of the whole word, counted from 0.
constexpr int kAutoShowGuideBit = 32 + 19;
bool autoLootOn(CClientCharUser& u) { return switchBit(u, kAutoLootBit); }
bool autoShowGuideDlg(CClientCharUser& u) { return switchBit(u, kAutoShowGuideBit); }
// The switch goes to the server with the other option flags; switched off,
// the guide's hint row closes.
void setAutoShowGuideDlg(CClientCharUser& u, bool on) {
  // The present word is read first and one bit changed in it, so the other switches keep their
  // values.
  uint64_t word = *u.getPlayerInfo();
  // The 1 must be 64 bits wide: shifting a plain int by 51 places is undefined.
  const uint64_t mask = uint64_t{1} << kAutoShowGuideBit;
  // On sets the bit with OR, off clears it with the inverted mask; repeating the same choice
  // leaves the word as it was.
  u.setPlayerSwitch(on ? word | mask : word & ~mask);
  // The call takes no word of its own, so it has to follow setPlayerSwitch for the new value to be
  // the one sent.
  userDialogs().sendPlayerFlags();
  if (!on) userDialogs().closeBeginnerGuideHint();
}
int autoSkillID(const CClientCharUser& u) { return u.nAutoSkillID; }
// A new automatic skill shows on the action bar.
void setAutoSkillID(CClientCharUser& u, int id) {
  // Stored before the refresh, so that the action bar finds the new skill when it asks.
  u.nAutoSkillID = id;
  userDialogs().refreshActionBar();
}
// The player-killer display switches: bit 3 the local player's own name,
// bit 5 the other players' names.
constexpr int kOwnPKNameBit = 3;
constexpr int kOthersPKNameBit = 5;
// Works on the switches as they stand at the call, so they must be changed beforehand. A word of 8
// redraws only the player's own head text, 32 only that of the world's players, 40 both; with a
// bit off, its head texts aren't redrawn here.
void onChangePKMode(CClientCharUser& u) {
  if (switchBit(u, kOwnPKNameBit)) u.refreshHeadText();
  if (switchBit(u, kOthersPKNameBit))
    characterWorld().forEachPlayer([](CClientCharBase& player) { player.refreshHeadText(); });
}
bool teamMemberGuildSame(const CClientCharUser&) { return true; }
// The battle-field flag, reported while the world map is shown.
void setBattlefieldInBattle(CClientCharUser& u, bool on) { u.setBattlefieldInBattle(on); }
CClientCharBase* duelTarget(CClientCharUser& u) { return u.getDuelTarget(); }
// The state change of the action; the flag is not used.
bool changeStateByActionSend(CClientCharUser& u, int action, bool) {
  return u.changeStateByAction(action);
}
const zephrin::EncourageRecord& encourageRecord(const CClientCharUser& u) {
  return u._encourageRecord;
}

}  // namespace

// Builds the class description and hands it back. As with any luabind scope, scripts see the class
// only once the caller has put it into a module.
luabind::scope clientUserScope() {
  using luabind::class_;
  // A named local instead of one chained expression, because the add functions at the end go on
  // adding members to this same object. CClientCharPlayer is named as the base, so a "ClientUser"
  // also offers that class's script members.
  class_<CClientCharUser, CClientCharPlayer> user("ClientUser");
  // The synchronisation values are bound as bare fields: a script's write takes effect without a
  // range check or a notice to the player object.
  user.def_readwrite("_fDisSqSynchronizePos", &CClientCharUser::_fDisSqSynchronizePos)
      .def_readwrite("_fTimeSynchronizePos", &CClientCharUser::_fTimeSynchronizePos)
      .def_readwrite("_fTimeSynchronizeDir", &CClientCharUser::_fTimeSynchronizeDir)
      .def_readwrite("_fCosThetaSynchronizeDir", &CClientCharUser::_fCosThetaSynchronizeDir)
      .def_readwrite("_fThetaSynchronizeTurn", &CClientCharUser::_fThetaSynchronizeTurn)
      .def_readwrite("_fTimeSynchronizeTurnToDir", &CClientCharUser::_fTimeSynchronizeTurnToDir)
      .def_readwrite("_fCosThetaSynchronizeTurnToDir",
                     &CClientCharUser::_fCosThetaSynchronizeTurnToDir)
      .def("setContactType", &setContactType)
      .def("isTeamMemberCountOk", &CClientCharUser::isTeamMemberCountOk)
      .def("isTeamMemberSexSame", &CClientCharUser::isTeamMemberSexSame)
      .def("isTeamMemberClassSame", &CClientCharUser::isTeamMemberClassSame)
      .def("isTeamMemberJobSame", &CClientCharUser::isTeamMemberJobSame)
      .def("isTeamMemberGuildSame", &teamMemberGuildSame)
      .def("checkTeamLV", &CClientCharUser::checkTeamLV)
      .def("checkTeamFavor", &CClientCharUser::checkTeamFavor)
      .def("isTeamFavorOk", &CClientCharUser::isTeamFavorOk)
      .def("getTargetDis", &CClientCharUser::getTargetDis)
      .def("pauseAutoMove", &CClientCharUser::pauseAutoMove)
      .def("continueAutoMove", &continueAutoMove)
      .def("setAutoMoveToTarget", &setAutoMoveToTarget)
      .def("setAutoContactNPC", &setAutoContactNPC)
      .def("getWeaponCDID", &weaponCDID)
      .def("delTargetEffect", &delTargetEffect)
      .def("setTargetEffectID", &setTargetEffectID)
      .def("setAIState", &setUserAIState)
      .def("getDuelTarget", &duelTarget)
      .def("setDuelTarget", &CClientCharUser::setDuelTarget)
      .def("isDuelTarget", &CClientCharUser::isDuelTarget)
      .def("getRegionIndex", &regionIndex)
      .property("nAutoSkillID", &autoSkillID, &setAutoSkillID)
      .def("isAutoLootOn", &autoLootOn)
      .def("markBeginnersGuide", &CClientCharUser::markBeginnersGuide)
      .def("haveBeginnersGuide", &CClientCharUser::haveBeginnersGuide)
      .def("resetBeginnersGuide", &CClientCharUser::resetBeginnersGuide)
      .def("closeBeginnersGuide", &CClientCharUser::closeBeginnersGuide)
      .def("markNewEncourage", &CClientCharUser::markNewEncourage)
      .def("getNewEncourageState", &CClientCharUser::getNewEncourageState)
      .def("isFlyPointActive", &CClientCharUser::isFlyPointActive)
      .def("activeFlyPoint", &CClientCharUser::activeFlyPoint)
      .def("useSkillCancel", &CClientCharUser::useSkillCancel)
      .def("synchronizeAbility", &CClientCharUser::synchronizeAbility)
      .def("resetSynchronizeState", &CClientCharUser::resetSynchronizeState)
      .def("useAbilityJump", &CClientCharUser::useAbilityJump)
      .def("setStandInBattle", &CClientCharUser::setStandInBattle)
      .def("setReadyAutoContact", &setReadyAutoContact)
      .def("selectEncourage", &CClientCharUser::selectEncourage)
      .def("getEncourageRecord", &encourageRecord)
      .def("isAutoShowGuideDlg", &autoShowGuideDlg)
      .def("setAutoShowGuideDlg", &setAutoShowGuideDlg)
      .def("setBattlefieldInBattle", &setBattlefieldInBattle)
      .def("changeStateByActionSend", &changeStateByActionSend)
      .def("onChangePKMode", &onChangePKMode)
      .def("getEncourageState", &CClientCharUser::getEncourageState)
      .def("luaExtDataOK", &CClientCharUser::luaExtDataOK)
      .def("requestLatestRankingChartByType", &CClientCharUser::requestLatestRankingChartByType);
  // These take the class by its variable and extend it, so they must run before it is returned
  // below.
  addUserAdapters(user);
  addUserMapAdapters(user);
  addUserQuestAdapters(user);
  addUserPetAdapters(user);
  addUserShopAdapters(user);
  addUserRecordMembers(user);
  addUserBridgeMembers(user);
  addUserPropertyMembers(user);
  addUserAbsentMembers(user);
  addUserContactMembers(user);
  // The local is a class_ but the function returns its base, scope, so the conversion is written
  // out as a move. The variable must not be used afterwards.
  return std::move(user);
}

}  // namespace client::characters
