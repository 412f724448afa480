// The members of "ClientChar" and "ClientUser" whose operations are not
// built yet: each answers its neutral result (false, 0, nil or nothing)
// and notes its name once per run, "[ClientChar] NAME is not there yet:
// OPERATION does nothing." (or "[ClientUser] ..."). Objects of classes that
// scripts do not know yet (skill records by index, vehicle seats) come back
// as nil.
#include <cstdint>

#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/client_char_base.h"
#include "client/characters/client_char_user.h"
#include "client/data/absent_part_notes.h"
#include "orvix/engine/node.h"
#include "orvix/kernel/points.h"
#include "orvix/math/vector3f.h"

namespace client::characters {
namespace {

using orvix::math::Vector3f;

void noteChar(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("ClientChar");
  notes.note(name, operation);
}
void noteUser(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("ClientUser");
  notes.note(name, operation);
}

// The census entries of the members below, with the feature whose code
// gives each its operation; a member leaves the table when it is built.
constexpr orvix::kernel::PointDeclaration kAbsentMembers[] = {
    {"ClientChar.RefreshEquip", "the shown equipment"},
    {"ClientChar.SetModel", "model replacement"},
    {"ClientChar.playHitModelEffect", "the model's hit effect"},
    {"ClientChar.setBoneRotateDir", "turning bones towards a direction"},
    {"ClientChar.showEmbedEffect", "embedded equipment effects"},
    {"ClientChar.detachEmbedEffect", "embedded equipment effects"},
    {"ClientChar.playEmbedEffectAsSkillEffect", "embedded equipment effects"},
    {"ClientChar.AddEffectText", "effect texts over the characters"},
    {"ClientChar.changePeerageIcon", "the peerage icon over the head"},
    {"ClientChar.changeReputationIcon", "the reputation icon over the head"},
    {"ClientChar.Cosplay", "disguises"},
    {"ClientChar.pauseCosplay", "disguises"},
    {"ClientChar.continueCosplay", "disguises"},
    {"ClientChar.addCosplay", "disguises"},
    {"ClientChar.removeCosplay", "disguises"},
    {"ClientChar.getCosplayEquipLook", "disguises"},
    {"ClientChar.getSkillInfoByIndex", "the skill book"},
    {"ClientChar.getVehicleSeat", "vehicles"},
    {"ClientChar.useSkillAsAbility", "skills used as abilities"},
    {"ClientChar.unMount", "mounts"},
    {"ClientUser.resetSynchronizeState", "the synchronisation state"},
    {"ClientUser.getUserLastLogoutTime", "the local player's log-in and log-out times"},
    {"ClientUser.getUserLastLogInTime", "the local player's log-in and log-out times"},
    {"ClientUser.luaExtDataOK", "the extended data report"},
};

constexpr const char* kDisguises = "showing a disguise look";
constexpr const char* kEmbedEffects = "an embedded equipment effect";
constexpr const char* kVisitTimes = "reading the log-in and log-out times";

// Equipment, model and effects.
bool refreshEquip(CClientCharBase&, uint8_t, bool, int) {
  noteChar("RefreshEquip", "refreshing a shown equipment position");
  return false;
}
void setModel(CClientCharBase&, orvix::engine::Node*) {
  noteChar("SetModel", "replacing the model node");
}
void playHitModelEffect(CClientCharBase&, int) {
  noteChar("playHitModelEffect", "the model's hit effect");
}
void setBoneRotateDir(CClientCharBase&, const char*, const Vector3f&) {
  noteChar("setBoneRotateDir", "turning a bone towards a direction");
}
bool showEmbedEffect(CClientCharBase&, const char*, int, int) {
  noteChar("showEmbedEffect", kEmbedEffects);
  return false;
}
void detachEmbedEffect(CClientCharBase&, const char*, int) {
  noteChar("detachEmbedEffect", kEmbedEffects);
}
int playEmbedEffectAsSkillEffect(CClientCharBase&, const char*, int) {
  noteChar("playEmbedEffectAsSkillEffect", kEmbedEffects);
  return 0;
}
void addEffectText(CClientCharBase&, const char*, unsigned int, int) {
  noteChar("AddEffectText", "an effect text over the character");
}
void changePeerageIcon(CClientCharBase&, int) {
  noteChar("changePeerageIcon", "the peerage icon over the head");
}
void changeReputationIcon(CClientCharBase&, unsigned int) {
  noteChar("changeReputationIcon", "the reputation icon over the head");
}

// Disguises.
bool cosplay(CClientCharBase&, int, bool) {
  noteChar("Cosplay", kDisguises);
  return false;
}
bool pauseCosplay(CClientCharBase&) {
  noteChar("pauseCosplay", kDisguises);
  return false;
}
bool continueCosplay(CClientCharBase&) {
  noteChar("continueCosplay", kDisguises);
  return false;
}
void addCosplay(CClientCharBase&, int) { noteChar("addCosplay", kDisguises); }
void removeCosplay(CClientCharBase&, int) { noteChar("removeCosplay", kDisguises); }
int cosplayEquipLook(CClientCharBase&, int) {
  noteChar("getCosplayEquipLook", kDisguises);
  return 0;
}

// Skills, vehicles and the mount.
luabind::object skillInfoByIndex(CClientCharBase&, int) {
  noteChar("getSkillInfoByIndex", "reading a skill record by index");
  return {};
}
luabind::object vehicleSeat(CClientCharBase&) {
  noteChar("getVehicleSeat", "reading the vehicle seat");
  return {};
}
bool useSkillAsAbility(CClientCharBase&, int, int, int, int, int, CClientCharBase*, Vector3f*,
                       bool) {
  noteChar("useSkillAsAbility", "using a skill as an ability");
  return false;
}
bool unMount(CClientCharBase&) {
  noteChar("unMount", "getting off the mount");
  return false;
}

// The local player's data record and reports.
void resetSynchronizeState(CClientCharUser&) {
  noteUser("resetSynchronizeState", "resetting the synchronisation state");
}
int lastLogoutTime(CClientCharUser&) {
  noteUser("getUserLastLogoutTime", kVisitTimes);
  return 0;
}
int lastLoginTime(CClientCharUser&) {
  noteUser("getUserLastLogInTime", kVisitTimes);
  return 0;
}
void extDataOK(CClientCharUser&) { noteUser("luaExtDataOK", "the extended data report"); }

}  // namespace

void declareAbsentMemberPoints() { orvix::kernel::DeclarePoints(kAbsentMembers); }

void addClientCharAbsentMembers(luabind::class_<CClientCharBase, ActorLua>& character) {
  character.def("useSkillAsAbility", &useSkillAsAbility)
      .def("getSkillInfoByIndex", &skillInfoByIndex)
      .def("unMount", &unMount)
      .def("changeReputationIcon", &changeReputationIcon)
      .def("RefreshEquip", &refreshEquip)
      .def("showEmbedEffect", &showEmbedEffect)
      .def("detachEmbedEffect", &detachEmbedEffect)
      .def("playEmbedEffectAsSkillEffect", &playEmbedEffectAsSkillEffect)
      .def("AddEffectText", &addEffectText)
      .def("Cosplay", &cosplay)
      .def("pauseCosplay", &pauseCosplay)
      .def("continueCosplay", &continueCosplay)
      .def("changePeerageIcon", &changePeerageIcon)
      .def("getVehicleSeat", &vehicleSeat)
      .def("SetModel", &setModel)
      .def("playHitModelEffect", &playHitModelEffect)
      .def("setBoneRotateDir", &setBoneRotateDir)
      .def("addCosplay", &addCosplay)
      .def("removeCosplay", &removeCosplay)
      .def("getCosplayEquipLook", &cosplayEquipLook);
}

void addUserAbsentMembers(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("resetSynchronizeState", &resetSynchronizeState)
      .def("luaExtDataOK", &extDataOK)
      .def("getUserLastLogoutTime", &lastLogoutTime)
      .def("getUserLastLogInTime", &lastLoginTime);
}

}  // namespace client::characters
