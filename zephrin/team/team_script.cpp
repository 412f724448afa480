// The script classes of the team manager, teams, member lists, buffs and
// members. Properties that refer to a member's own field (identifiers,
// position, buffs) keep the member alive while the script object lives.
#include "zephrin/team_script.h"

#include <luabind/dependency_policy.hpp>
#include <luabind/iterator_policy.hpp>
#include <luabind/luabind.hpp>

#include <string>

#include "script/registration_once.h"
#include "zephrin/team.h"
#include "zephrin/team_manager.h"
#include "zephrin/team_member.h"

namespace zephrin {
namespace {

using Buff = TeamMember::LuaBufferInfo;

bool checkTeamIndex(uint8_t slot) { return slot < kMaxTeamMemberCount; }

std::string teamName(Team& team) { return team.getName(); }
void setTeamName(Team& team, const char* name) { team.setName(name); }
std::string teamPassword(Team& team) { return team.getPassword(); }
void setTeamPassword(Team& team, const char* password) { team.setPassword(password); }
uint8_t captain(const Team& team) { return team._cCaptain; }
void setCaptain(Team& team, uint8_t slot) { team.setCaptain(slot); }
bool nameShow(const Team& team) { return team._bNameShow != 0; }
void setNameShow(Team& team, bool show) { team._bNameShow = show ? 1 : 0; }
int32_t lootMode(const Team& team) { return team._nLootMode; }
int32_t assignMode(const Team& team) { return team._nAssignMode; }
int32_t assignRare(const Team& team) { return team._nAssignRare; }

// The buff record is byte-packed: its fields are copied, never referenced.
#define BUFF_FIELD(getter, setter, field, type)        \
  type getter(const Buff& buff) { return buff.field; } \
  void setter(Buff& buff, type value) { buff.field = value; }
BUFF_FIELD(buffTime, setBuffTime, _nTime, int32_t)
BUFF_FIELD(buffValue1, setBuffValue1, _nValue1, int32_t)
BUFF_FIELD(buffValue2, setBuffValue2, _nValue2, int32_t)
BUFF_FIELD(buffIndex, setBuffIndex, _nIndex, uint8_t)
BUFF_FIELD(buffStack, setBuffStack, _nStack, uint8_t)
#undef BUFF_FIELD
int32_t buffId(const Buff& buff) { return buff._nID; }

std::string teamMemberName(TeamMember& member) { return member.getName(); }
void setMemberName(TeamMember& member, const char* name) { member.setName(name); }
Buff* buffInfo(TeamMember& member, int32_t slot) { return member.getBuffInfo(slot); }

const TeamMemberVector& iterate(const TeamMemberVector& members) { return members; }
size_t memberCount(const TeamMemberVector& members) { return members.size(); }

luabind::scope teamClasses() {
  using luabind::class_;
  return class_<TeamManager_Local>("TeamManager_Local").def("getTeam", &TeamManager_Local::getTeam),
         class_<Team>("Team")
             .def_readwrite("_MPID", &Team::_MPID)
             .property("_sName", &teamName, &setTeamName)
             .property("_sPassword", &teamPassword, &setTeamPassword)
             .def_readwrite("_cMemberCount", &Team::_cMemberCount)
             .property("_cCaptain", &captain, &setCaptain)
             .property("_bNameShow", &nameShow, &setNameShow)
             .property("_nLootMode", &lootMode, &Team::setLootMode)
             .property("_nAssignMode", &assignMode, &Team::setAssignMode)
             .property("_nAssignRare", &assignRare, &Team::setAssignRare)
             .def("isCaptain", &Team::isCaptain)
             .def("getMember", &Team::getMember)
             .def("isFull", &Team::isFull),
         class_<TeamMemberVector>("TeamMemberVector")
             .def(luabind::constructor<>())
             .property("iter", &iterate, luabind::return_stl_iterator)
             .def("size", &memberCount);
}

luabind::scope memberClasses() {
  using luabind::class_;
  return class_<Buff>("TeamMember_LuaBufferInfo")
             .property("_nID", &buffId)
             .property("_nTime", &buffTime, &setBuffTime)
             .def("isEmpty", &Buff::isEmpty)
             .property("_nValue1", &buffValue1, &setBuffValue1)
             .property("_nValue2", &buffValue2, &setBuffValue2)
             .property("_nIndex", &buffIndex, &setBuffIndex)
             .property("_nStack", &buffStack, &setBuffStack),
         class_<TeamMember>("TeamMember")
             .def_readonly("_mpidTeam", &TeamMember::_mpidTeam)
             .def_readonly("_cIndex", &TeamMember::_cIndex)
             .def_readonly("_nDBID", &TeamMember::_nDBID)
             .def_readonly("_mpidSA", &TeamMember::_mpidSA)
             .property("_sName", &teamMemberName, &setMemberName)
             .def_readonly("_nHP", &TeamMember::_nHP)
             .def_readonly("_nMP", &TeamMember::_nMP)
             .def_readonly("_nEP", &TeamMember::_nEP)
             .def_readonly("_nHPMax", &TeamMember::_nHPMax)
             .def_readonly("_nMPMax", &TeamMember::_nMPMax)
             .def_readonly("_nEPMax", &TeamMember::_nEPMax)
             .def_readonly("_wLv", &TeamMember::_wLv)
             .def_readonly("_cJobIndex", &TeamMember::_cJobIndex)
             .def_readonly("_nMapID", &TeamMember::_nMapID)
             .def_readonly("_nMapImplID", &TeamMember::_nMapImplID)
             .def_readonly("_vPos", &TeamMember::_vPos)
             .def_readonly("_cState", &TeamMember::_cState)
             .def_readonly("_nRoll", &TeamMember::_nRoll)
             .def_readonly("_nRace", &TeamMember::_nRace)
             .def_readonly("_nSex", &TeamMember::_nSex)
             .def("getBuffInfo", &buffInfo, luabind::dependency(luabind::result, _1))
             .def("checkDistance", &TeamMember::checkDistance)
             .def("isInSight", &TeamMember::isInSight);
}

}  // namespace

void registerTeamScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerTeamScript")) return;
  luabind::module(L)[luabind::def("checkTeamIndex", &checkTeamIndex)];
  luabind::module(L)[teamClasses(), memberClasses()];
  registerTeamConstants(L);
}

}  // namespace zephrin
